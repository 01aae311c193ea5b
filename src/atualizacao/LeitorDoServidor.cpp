/*
 * Runs reads of the server folder under one shared deadline and, when a copy is missing, finds out
 * whether the server or only the file is at fault.
 */
#include "atualizacao/LeitorDoServidor.h"

namespace {

// See LeituraDoServidor::porQue.
plataforma::Falha PorQueOServidorNaoResponde(plataforma::Arquivos& arquivos, const std::wstring& pasta,
                                            const std::wstring& programa) {
    try {
        arquivos.LerDados(programa);
        return {};  // there after all: a folder of that name, or just published
    } catch (const plataforma::ErroES& erro) {
        const plataforma::Falha falha = plataforma::FalhaDoErro(erro);
        // Not found alone is ambiguous: if the folder itself answers, only the copy is missing and
        // no failure is reported.
        if (falha.tipo == plataforma::TipoDeFalha::NaoEncontrado && arquivos.PastaExiste(pasta)) return {};
        return falha;
    }
}

}  // namespace

bool LeitorDoServidor::Esperar(std::function<void()> leitura) {
    return prazo_.Ler(std::move(leitura), [this] {
        // The flag belongs to the reader, so a later slow read does not announce the search again.
        if (!procurou_ && procurando_) procurando_();
        procurou_ = true;
        if (enquantoEspera_) enquantoEspera_();
    });
}

std::optional<LeituraDoServidor> LeitorDoServidor::LerCopia(const std::wstring& pasta, const std::wstring& caminho) {
    return Ler<LeituraDoServidor>([pasta, caminho](plataforma::Arquivos& arquivos, LeituraDoServidor& lido) {
        if (!arquivos.ArquivoExiste(caminho)) {
            lido.porQue = PorQueOServidorNaoResponde(arquivos, pasta, caminho);
            return;
        }
        lido.existe = true;
        // A failure here leaves existe true and dados empty: present, but unreadable.
        try {
            lido.dados = arquivos.LerDados(caminho);
        } catch (const plataforma::ErroES&) {
        }
    });
}
