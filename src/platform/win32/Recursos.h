// Move-only owners of Win32 handles, each closed exactly once on every path.
#pragma once

#include <windows.h>

#include <utility>

namespace plataforma::win32 {

template <typename T, T Nenhum, auto Fechar>
class Dono {
public:
    Dono() = default;
    explicit Dono(T valor) : valor_(valor) {}
    Dono(Dono&& outro) noexcept : valor_(std::exchange(outro.valor_, Nenhum)) {}
    Dono& operator=(Dono&& outro) noexcept {
        if (this != &outro) {
            Liberar();
            valor_ = std::exchange(outro.valor_, Nenhum);
        }
        return *this;
    }
    Dono(const Dono&) = delete;
    Dono& operator=(const Dono&) = delete;
    ~Dono() { Liberar(); }

    T get() const { return valor_; }
    explicit operator bool() const { return valor_ != Nenhum; }
    void Liberar() {
        if (valor_ != Nenhum) Fechar(std::exchange(valor_, Nenhum));
    }

private:
    T valor_ = Nenhum;
};

inline void FecharHandle(HANDLE h) { ::CloseHandle(h); }
inline void ApagarObjeto(HGDIOBJ h) { ::DeleteObject(h); }
inline void DestruirJanela(HWND h) { ::DestroyWindow(h); }

// Files: "no handle" is INVALID_HANDLE_VALUE.
using DonoArquivo = Dono<HANDLE, INVALID_HANDLE_VALUE, FecharHandle>;
// Processes, threads, tokens: "no handle" is null.
using DonoHandle = Dono<HANDLE, nullptr, FecharHandle>;
using DonoFonte = Dono<HFONT, nullptr, ApagarObjeto>;
using DonoPincel = Dono<HBRUSH, nullptr, ApagarObjeto>;
using DonoJanela = Dono<HWND, nullptr, DestruirJanela>;

}  // namespace plataforma::win32
