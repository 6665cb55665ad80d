#pragma once

namespace telvo::mimic {

class TfrmRTForm;

/// Asks for a printer, and prints a picture of the screen at about its size on the monitor.
void PrintScreen(TfrmRTForm& screen);

} // namespace telvo::mimic
