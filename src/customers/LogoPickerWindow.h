#pragma once

#include "customers/UserProfile.h"

class QWidget;

// The window that hosts the logo picker for the sender profile: titled,
// closable and resizable (no minimise), 600 × 500, centred and kept above.
namespace LogoPickerWindow {

// Makes and shows one picker window around `deliver`.
QWidget* open(UserProfile::LogoDelivery deliver);
// Lets UserProfile::loadLogoFromFile() open this window.
void install();

} // namespace LogoPickerWindow
