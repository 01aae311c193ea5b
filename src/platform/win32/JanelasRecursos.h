// Owners of the GDI handles that painting and measuring use for a moment, on top of the
// owners in Recursos.h.
#pragma once

#include <windows.h>

#include <utility>

#include "platform/win32/Recursos.h"

namespace plataforma::win32 {

struct TraitsDC {
    using Tipo = HDC;
    static HDC Nenhum() { return nullptr; }
    static void Fechar(HDC dc) { ::DeleteDC(dc); }
};

// A memory device context from CreateCompatibleDC.
using DonoDC = Dono<TraitsDC>;
using DonoBitmap = Dono<TraitsGdi<HBITMAP>>;
using DonoRegiao = Dono<TraitsGdi<HRGN>>;

// The device context of a window, released when it goes out of scope.
class DCDaJanela {
public:
    explicit DCDaJanela(HWND janela) : janela_(janela), dc_(GetDC(janela)) {}
    DCDaJanela(const DCDaJanela&) = delete;
    DCDaJanela& operator=(const DCDaJanela&) = delete;
    ~DCDaJanela() {
        if (dc_ != nullptr) ReleaseDC(janela_, dc_);
    }
    HDC get() const { return dc_; }

private:
    HWND janela_;
    HDC dc_;
};

// Selects an object into a device context and puts the previous one back at scope end.
class Selecao {
public:
    Selecao(HDC dc, HGDIOBJ objeto) : dc_(dc), anterior_(SelectObject(dc, objeto)) {}
    Selecao(const Selecao&) = delete;
    Selecao& operator=(const Selecao&) = delete;
    ~Selecao() { SelectObject(dc_, anterior_); }

private:
    HDC dc_;
    HGDIOBJ anterior_;
};

}  // namespace plataforma::win32
