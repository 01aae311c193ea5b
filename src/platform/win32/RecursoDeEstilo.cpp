#include "platform/win32/RecursoDeEstilo.h"

#include <windows.h>

#include "platform/Paleta.h"

namespace plataforma::win32 {

std::optional<std::string> RecursoDeEstilo(const std::wstring& nome) {
    const std::optional<std::wstring> recurso = NomeDoRecursoDeEstilo(nome);
    if (!recurso) return std::nullopt;
    HMODULE modulo = GetModuleHandleW(nullptr);
    HRSRC info = FindResourceW(modulo, recurso->c_str(), L"ESTILO");
    if (info == nullptr) return std::nullopt;
    HGLOBAL carregado = LoadResource(modulo, info);
    const void* dados = carregado != nullptr ? LockResource(carregado) : nullptr;
    if (dados == nullptr) return std::nullopt;
    return std::string(static_cast<const char*>(dados), SizeofResource(modulo, info));
}

}  // namespace plataforma::win32
