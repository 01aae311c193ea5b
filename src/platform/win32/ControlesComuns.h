// The common controls of version 6 (comctl32 from the side-by-side store, themed by the
// system). The program's own manifest does not ask for them: a window made only of what the
// look paints itself (the launcher window) is made with the system's plain controls and
// appears sooner, without loading comctl32 and its theming at all. Every other window, message
// box and system dialog is made while an AtivacaoDosControlesComuns holds, which makes the
// manifest resource kManifestoDosControlesComuns the active one: the system then creates
// buttons, edits and progress bars from comctl32 version 6.
#pragma once

#include <windows.h>

#include "platform/Janelas.h"
#include "platform/win32/IdsDeRecursos.h"

namespace plataforma::win32 {

class TemaWin32;

class AtivacaoDosControlesComuns {
public:
    // On first use also loads comctl32 version 6 and registers its window classes. Where the
    // program carries no such manifest the process's own controls stay in use.
    AtivacaoDosControlesComuns();
    ~AtivacaoDosControlesComuns();
    AtivacaoDosControlesComuns(const AtivacaoDosControlesComuns&) = delete;
    AtivacaoDosControlesComuns& operator=(const AtivacaoDosControlesComuns&) = delete;

private:
    ULONG_PTR cookie_ = 0;
    bool ativa_ = false;
};

// Whether a form has a control that the look does not paint itself: an edit, a check box, a
// radio button, a group box, a progress bar, or any button while tema has no look set.
bool PrecisaDosControlesComuns(const DefFormulario& def, const TemaWin32& tema);

}  // namespace plataforma::win32
