// Files and folders through Win32 (ArquivosWin32.cpp; AfastadasEmUso in AfastadasEmUsoWin32.cpp).
#pragma once

#include "platform/Arquivos.h"

namespace plataforma::win32 {

// Has no fields of its own: each call works from the paths it is given, and an open file lives in
// the object returned for it.
class ArquivosWin32 : public Arquivos {
public:
    bool ArquivoExiste(const std::wstring& caminho) override;
    bool PastaExiste(const std::wstring& pasta) override;
    // The caller owns the source, and the file stays open until it is destroyed.
    std::unique_ptr<FonteBytes> AbrirLeitura(const std::wstring& caminho) override;
    std::unique_ptr<ArquivoEmExame> AbrirParaExame(const std::wstring& caminho) override;
    void GravarAtomico(const std::wstring& caminho, std::string_view bytes) override;
    DadosDoArquivo LerDados(const std::wstring& caminho) override;
    // Default arguments follow the static type, so a call through Arquivos uses those declared
    // there and not these.
    ResultadoCopia CopiarArquivo(const std::wstring& origem, const std::wstring& destino,
                                 bool sobrescrever, const ProgressoCopia& progresso = {},
                                 const PacienciaDaCopia& paciencia = {},
                                 const AceitarAssinatura& aceitar = {}) override;
    std::size_t RemoverSobras(const std::wstring& arquivo) override;
    std::vector<std::wstring> AfastadasEmUso(const std::wstring& arquivo) override;
};

}  // namespace plataforma::win32
