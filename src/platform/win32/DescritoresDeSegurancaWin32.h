// Folders made and opened with their security descriptors, through Win32.
#pragma once

#include "platform/DescritoresDeSeguranca.h"

namespace plataforma::win32 {

class DescritoresDeSegurancaWin32 : public DescritoresDeSeguranca {
public:
    bool CriarPastaPrivada(const std::wstring& pasta) override;
    std::unique_ptr<PastaAberta> AbrirPasta(const std::wstring& pasta) override;
    std::unique_ptr<PastaAberta> AbrirArquivoSemSeguir(const std::wstring& arquivo) override;
};

}  // namespace plataforma::win32
