#include "platform/win32/ControlesComuns.h"

#include "platform/win32/CargaTardia.h"
#include "platform/win32/ErroSistema.h"

namespace plataforma::win32 {

namespace {

ControlesComuns Carregar() {
    // The executable's manifest asks for version 6; the loader honours it here too.
    constexpr wchar_t kDll[] = L"comctl32.dll";
    ControlesComuns c{
        CarregarFuncao<decltype(&InitCommonControlsEx)>(kDll, "InitCommonControlsEx"),
    };
    if (!c.iniciar)
        throw ErroDoSistema("Não foi possível carregar comctl32.dll");
    return c;
}

}  // namespace

const ControlesComuns& Comctl32() {
    static const ControlesComuns funcoes = Carregar();
    return funcoes;
}

}  // namespace plataforma::win32
