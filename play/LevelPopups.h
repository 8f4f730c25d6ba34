#pragma once
// The popups that frame a play, put where the screens that show them look for them: the
// goals popup on the map (MapRoutes) and on the scene between two levels
// (UIWindowInterstitialScene), the win and lose popups on the game scene (PlayPopups). The
// rate-app popup that the win popup asks for after some levels is the program's to install
// (WinPopup::setRateAppOpener). Called once at start-up, before the first screen; calling it
// again installs the same popups.

namespace vantile {

void registerLevelPopups();

}  // namespace vantile
