#pragma once

class QScrollArea;
class QWidget;

// A screen whose content scrolls vertically: the area fills `screen` edge to
// edge, without a frame, its content as wide as the area.
QScrollArea* makeScreenScrollArea(QWidget* screen);
