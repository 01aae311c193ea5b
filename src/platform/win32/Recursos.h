// Move-only owners of Win32 handles, each closed exactly once on every path, and the scoped
// helpers that painting and measuring use for a moment.
#pragma once

#include <windows.h>
#include <bcrypt.h>

#include <utility>

#include "platform/win32/CargaTardia.h"

namespace plataforma::win32 {

// Traits give the handle type, its "no handle" value and how it is closed.
template <typename Traits>
class Dono {
public:
    using T = typename Traits::Tipo;

    Dono() = default;
    explicit Dono(T valor) : valor_(valor) {}
    Dono(Dono&& outro) noexcept : valor_(std::exchange(outro.valor_, Traits::Nenhum())) {}
    Dono& operator=(Dono&& outro) noexcept {
        if (this != &outro) {
            Fechar();
            valor_ = std::exchange(outro.valor_, Traits::Nenhum());
        }
        return *this;
    }
    Dono(const Dono&) = delete;
    Dono& operator=(const Dono&) = delete;
    ~Dono() { Fechar(); }

    T get() const { return valor_; }
    explicit operator bool() const { return valor_ != Traits::Nenhum(); }
    // Closes the handle now (not a release of ownership: nothing is handed back).
    void Fechar() {
        if (valor_ != Traits::Nenhum()) Traits::Fechar(std::exchange(valor_, Traits::Nenhum()));
    }

private:
    T valor_ = Traits::Nenhum();
};

struct TraitsArquivo {
    using Tipo = HANDLE;
    static HANDLE Nenhum() { return INVALID_HANDLE_VALUE; }
    static void Fechar(HANDLE h) { ::CloseHandle(h); }
};
struct TraitsHandle {
    using Tipo = HANDLE;
    static HANDLE Nenhum() { return nullptr; }
    static void Fechar(HANDLE h) { ::CloseHandle(h); }
};
template <typename H>
struct TraitsGdi {
    using Tipo = H;
    static H Nenhum() { return nullptr; }
    static void Fechar(H h) { ::DeleteObject(h); }
};
struct TraitsJanela {
    using Tipo = HWND;
    static HWND Nenhum() { return nullptr; }
    static void Fechar(HWND h) { ::DestroyWindow(h); }
};

struct TraitsLocal {
    using Tipo = HLOCAL;
    static HLOCAL Nenhum() { return nullptr; }
    static void Fechar(HLOCAL h) { ::LocalFree(h); }
};

struct TraitsBusca {
    using Tipo = HANDLE;
    static HANDLE Nenhum() { return INVALID_HANDLE_VALUE; }
    static void Fechar(HANDLE h) { ::FindClose(h); }
};

struct TraitsFonteDeEventos {
    using Tipo = HANDLE;
    static HANDLE Nenhum() { return nullptr; }
    static void Fechar(HANDLE h) { ::DeregisterEventSource(h); }
};

// Files: "no handle" is INVALID_HANDLE_VALUE.
using DonoArquivo = Dono<TraitsArquivo>;
// Processes, threads, tokens: "no handle" is null.
using DonoHandle = Dono<TraitsHandle>;
using DonoFonte = Dono<TraitsGdi<HFONT>>;
using DonoPincel = Dono<TraitsGdi<HBRUSH>>;
using DonoJanela = Dono<TraitsJanela>;
// Memory the system allocated for the caller to free with LocalFree (security descriptors).
using DonoLocal = Dono<TraitsLocal>;
// A folder listing under way (FindFirstFileW): "no handle" is INVALID_HANDLE_VALUE.
using DonoBusca = Dono<TraitsBusca>;
// A source of the event log (RegisterEventSourceW).
using DonoFonteDeEventos = Dono<TraitsFonteDeEventos>;

// An algorithm provider of the system's cryptography. bcrypt.dll is loaded on first use only
// (see CargaTardia.h), so closing goes through the same loaded function.
struct TraitsAlgoritmoCripto {
    using Tipo = BCRYPT_ALG_HANDLE;
    static BCRYPT_ALG_HANDLE Nenhum() { return nullptr; }
    static void Fechar(BCRYPT_ALG_HANDLE h) {
        static const auto fechar = CarregarFuncao<decltype(&BCryptCloseAlgorithmProvider)>(
            L"bcrypt.dll", "BCryptCloseAlgorithmProvider");
        if (fechar) fechar(h, 0);
    }
};
using DonoAlgoritmoCripto = Dono<TraitsAlgoritmoCripto>;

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

// The device context of a window's WM_PAINT (BeginPaint), ended (EndPaint) when it goes out
// of scope, which validates what was to be painted.
class DCDePintura {
public:
    explicit DCDePintura(HWND janela) : janela_(janela), dc_(BeginPaint(janela, &ps_)) {}
    DCDePintura(const DCDePintura&) = delete;
    DCDePintura& operator=(const DCDePintura&) = delete;
    ~DCDePintura() { EndPaint(janela_, &ps_); }
    HDC get() const { return dc_; }

private:
    HWND janela_;
    PAINTSTRUCT ps_{};
    HDC dc_;
};

// A device context to measure text in, compatible with the screen: text measures as on any
// window of the screen, and no window's visible region is asked for (each such question is a
// trip to the window server under Wine). One for the whole program, made on first use: a
// measurement changes nothing in it but the font, which it selects and puts back (Selecao),
// and windows are made and measured on the program's one thread of windows.
class DCDeMedida {
public:
    HDC get() const {
        static const DonoDC dc(CreateCompatibleDC(nullptr));
        return dc.get();
    }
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
