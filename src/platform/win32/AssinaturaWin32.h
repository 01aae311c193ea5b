// Authenticode through Windows' own check (wintrust.dll and crypt32.dll, loaded on first use,
// so that a launch without the publisher check never loads them).
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "platform/Assinatura.h"
#include "platform/win32/Recursos.h"

namespace plataforma::win32 {

// The signature of the file open on arquivo (with read access), hashed through that handle;
// caminho only names it. Revocation comes from the cache alone, so an offline machine is not
// slowed down.
Assinatura VerificarAssinatura(HANDLE arquivo, const std::wstring& caminho);

// What a result of WinVerifyTrust means; 0 is Valida.
Assinatura::Situacao SituacaoDoCodigo(long codigo);

// See Processos::ReterPrograma. A link is refused: it could be pointed elsewhere after the check.
std::unique_ptr<ProgramaRetido> ReterPrograma(const std::wstring& caminho);
// A program already open as ReterPrograma opens one (read access, shared with readers only),
// held from now on by the result; caminho only names it.
std::unique_ptr<ProgramaRetido> ProgramaRetidoPor(DonoArquivo arquivo, std::wstring caminho);

}  // namespace plataforma::win32
