// Update-and-launch: the local copy of a module is made equal to the server's copy, judged by
// their file times, and then started.
#include <exception>

#include "Umenu.h"
#include "config/ArquivoConfig.h"
#include "config/Catalogo.h"
#include "platform/Texto.h"

std::wstring TFprincipal::GetFileDate(const std::wstring& Arquivo) {
    return sistema_.FormatarDataHora(sistema_.DataDoArquivo(Arquivo));
}

void TFprincipal::Iniciar(const std::wstring& programa) {
    // Whether it started is not looked at: the module reports its own troubles.
    sistema_.IniciarPrograma(L"\"" + programa + L"\"" + parametrosStr);
}

std::wstring TFprincipal::abrirexe(const std::wstring& abrir) {
    if (!sistema_.ArquivoExiste(config::CaminhoConfig(sistema_))) {
        aplicacao_.MostrarMensagem(kMsgSemConfig);
        return {};
    }

    std::wstring pastaLocal, pastaServidor;
    try {
        config::LeitorLinhas config = config::AbrirConfig(sistema_);
        pastaLocal = config.LerLinha();
        pastaServidor = config.LerLinha();
    } catch (const std::exception& erro) {
        // Without the folders there is no path worth guessing: start nothing and say why.
        aplicacao_.MostrarMensagem(std::wstring(kMsgConfigIlegivel) + L"\n\n" +
                                   plataforma::MensagemDe(erro));
        return {};
    }

    // Plain concatenation: the folder lines carry their own trailing backslash.
    const std::wstring programaLocal = pastaLocal + abrir;
    const std::wstring programaServidor = pastaServidor + abrir;
    const std::wstring companheiro(config::kCompanheiroQuimbo);
    const std::wstring companheiroLocal = pastaLocal + companheiro;
    const std::wstring companheiroServidor = pastaServidor + companheiro;
    const bool ehQuimbo = abrir == config::kProgramaQuimbo;

    try {
        if (sistema_.ArquivoExiste(programaLocal)) {
            const std::wstring dataLocal = GetFileDate(programaLocal);
            if (!sistema_.ArquivoExiste(programaServidor)) {
                aplicacao_.MostrarMensagem(kMsgSemServidor);
                return {};
            }
            std::wstring dataServidor;
            try {
                dataServidor = GetFileDate(programaServidor);
            } catch (const std::exception&) {
                // An unreadable server time still leads to a copy attempt.
                dataServidor = sistema_.FormatarDataHora(sistema_.Hoje());
            }
            // Any difference counts: an older server copy replaces a newer local one too.
            if (dataLocal != dataServidor) {
                if (ehQuimbo) sistema_.CopiarArquivo(companheiroServidor, companheiroLocal, true);
                sistema_.CopiarArquivo(programaServidor, programaLocal, true);
            }
        } else {
            if (!sistema_.ArquivoExiste(programaServidor)) {
                aplicacao_.MostrarMensagem(kMsgSemServidor);
                return {};
            }
            if (ehQuimbo) {
                sistema_.CopiarArquivo(companheiroServidor, companheiroLocal, true);
                sistema_.CopiarArquivo(programaServidor, programaLocal, true);
            } else if (!sistema_.CopiarArquivo(programaServidor, programaLocal, false)) {
                aplicacao_.MostrarMensagem(kMsgLocalInvalido);
            }
        }
    } catch (const std::exception&) {
        // The local time could not be read (the file is held open, say): the local copy is
        // started as it is, without looking at the server.
    }

    Iniciar(programaLocal);
    if (restRouter_) Iniciar(companheiroLocal);
    return {};
}
