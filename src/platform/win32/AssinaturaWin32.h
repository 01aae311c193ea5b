// Authenticode through Windows' own check (wintrust.dll and crypt32.dll, loaded on first use,
// so that a launch without the publisher check never loads them).
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "platform/Assinatura.h"

namespace plataforma::win32 {

// The signature of the file open on arquivo (with read access), hashed through that handle;
// caminho only names it. Revocation comes from the cache alone, so an offline machine is not
// slowed down.
Assinatura VerificarAssinatura(HANDLE arquivo, const std::wstring& caminho);

// What a result of WinVerifyTrust means; 0 is Valida.
Assinatura::Situacao SituacaoDoCodigo(long codigo);

// The volume and file index of the file open on arquivo; all zero when they cannot be read.
IdentidadeDoArquivo IdentidadeDe(HANDLE arquivo);

// See Sistema::ReterPrograma. A link is refused: it could be pointed elsewhere after the check.
std::unique_ptr<ProgramaRetido> ReterPrograma(const std::wstring& caminho);

}  // namespace plataforma::win32
