// The update lock of a local program as a file beside it. The holder keeps the file open for
// writing and shares it only for reading, so a second holder's open fails with a sharing
// violation while anyone may read the progress recorded in it; the file is marked for
// deletion on close, so it goes away when the holder ends, killed or not. A file left by a
// power cut is taken over by the next launcher: nobody holds it. The name is never followed:
// a folder, a link or a second name of another file in the lock's place is no lock, and
// nothing is written to it, truncated or deleted.
#pragma once

#include <string>

#include "platform/Travas.h"

namespace plataforma::win32 {

// See Travas::TentarTravar.
TentativaDeTrava TentarTravar(const std::wstring& caminhoDaTrava);

// See Travas::VigiarTrava. The folder's change notification for file names; where the folder
// gives none, a watch that only sleeps.
std::unique_ptr<VigiaDeTrava> VigiarTrava(const std::wstring& caminhoDaTrava);

}  // namespace plataforma::win32
