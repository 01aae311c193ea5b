// Owners and access lists of the in-memory file system's folders and files, and the folders
// held open without following links.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>

#include "platform/DescritoresDeSeguranca.h"
#include "platform/headless/ArquivosMemoria.h"

namespace plataforma {

class DescritoresDeSegurancaMemoria : public DescritoresDeSeguranca {
public:
    // The folders and files judged lie in this file system.
    explicit DescritoresDeSegurancaMemoria(ArquivosMemoria& arquivos) : arquivos_(arquivos) {}
    DescritoresDeSegurancaMemoria(const DescritoresDeSegurancaMemoria&) = delete;
    DescritoresDeSegurancaMemoria& operator=(const DescritoresDeSegurancaMemoria&) = delete;

    // Owners and access lists of folders and files; any other is the user's, with the list of
    // a folder made for the user.
    std::map<std::wstring, SegurancaDaPasta> segurancas;
    std::set<std::wstring> segurancasIlegiveis;    // folders and files whose owner and list cannot be read
    std::set<std::wstring> pontosDeReparse;        // folders that are junctions or symbolic links
    std::set<std::wstring> pastasQueNaoAbrem;      // folders that are there and cannot be opened
    std::multiset<std::wstring> pastasAbertas;     // folders held open now, once per holder
    // What other processes do just after a folder is opened (swap what its name leads to).
    std::function<void(const std::wstring&)> aoAbrirPasta;
    std::set<std::wstring> pastasPrivadas;         // folders made with the user's own access list
    std::set<std::wstring> pastasQueNaoSeCriam;    // folders whose creation fails

    bool CriarPastaPrivada(const std::wstring& pasta) override;
    std::unique_ptr<PastaAberta> AbrirPasta(const std::wstring& pasta) override;
    // A file that is a link (ArquivosMemoria::Arquivo::ligacao) says so.
    std::unique_ptr<PastaAberta> AbrirArquivoSemSeguir(const std::wstring& arquivo) override;

protected:
    ArquivosMemoria& arquivos_;
};

}  // namespace plataforma
