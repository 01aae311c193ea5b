#include "AtualizaEInicia.h"

#include <exception>

#include "config/ArquivoConfig.h"
#include "config/Catalogo.h"
#include "platform/Texto.h"

namespace {

void Iniciar(plataforma::Sistema& sistema, const std::wstring& programa,
             const std::wstring& parametros) {
    // Whether it started is not looked at: the module reports its own troubles.
    sistema.IniciarPrograma(L"\"" + programa + L"\"" + parametros);
}

}  // namespace

std::wstring DataComoTexto(plataforma::Sistema& sistema, const std::wstring& arquivo) {
    return sistema.FormatarDataHora(sistema.DataDoArquivo(arquivo));
}

void AtualizarEIniciar(plataforma::Sistema& sistema, AvisosDoLancamento& avisos,
                       const std::wstring& abrir, const std::wstring& parametros,
                       bool restRouter) {
    if (!sistema.ArquivoExiste(config::CaminhoConfig(sistema))) {
        avisos.Mensagem(kMsgSemConfig);
        return;
    }

    std::wstring pastaLocal, pastaServidor;
    try {
        config::LeitorLinhas config = config::AbrirConfig(sistema);
        pastaLocal = config.LerLinha();
        pastaServidor = config.LerLinha();
    } catch (const std::exception& erro) {
        // Without the folders there is no path worth guessing: start nothing and say why.
        avisos.Mensagem(std::wstring(kMsgConfigIlegivel) + L"\n\n" + plataforma::MensagemDe(erro));
        return;
    }

    // Plain concatenation: the folder lines carry their own trailing backslash.
    const std::wstring programaLocal = pastaLocal + abrir;
    const std::wstring programaServidor = pastaServidor + abrir;
    const std::wstring companheiro(config::kCompanheiroQuimbo);
    const std::wstring companheiroLocal = pastaLocal + companheiro;
    const std::wstring companheiroServidor = pastaServidor + companheiro;
    const bool ehQuimbo = abrir == config::kProgramaQuimbo;
    // Every copy tells how far it has come, under the name of the program being copied.
    const auto copiar = [&](const std::wstring& origem, const std::wstring& destino,
                            const std::wstring& nome, bool sobrescrever) {
        return sistema.CopiarArquivo(origem, destino, sobrescrever,
                                     [&avisos, &nome](std::uint64_t copiados, std::uint64_t total) {
                                         avisos.Progresso(nome, copiados, total);
                                     });
    };

    // What is found decides whether a message is due and whether the local copy starts. Only
    // reading the local time and the compare and copy steps may fail into starting the local
    // copy as it is; the messages are shown outside that guard, so a failing one is not
    // taken for such a failure.
    const wchar_t* aviso = nullptr;
    bool iniciar = true;
    try {
        if (sistema.ArquivoExiste(programaLocal)) {
            const std::wstring dataLocal = DataComoTexto(sistema, programaLocal);
            if (!sistema.ArquivoExiste(programaServidor)) {
                aviso = kMsgSemServidor;  // nothing is started, not even the local copy
                iniciar = false;
            } else {
                std::wstring dataServidor;
                try {
                    dataServidor = DataComoTexto(sistema, programaServidor);
                } catch (const std::exception&) {
                    // An unreadable server time still leads to a copy attempt.
                    dataServidor = sistema.FormatarDataHora(sistema.Hoje());
                }
                // Any difference counts: an older server copy replaces a newer local one too.
                if (dataLocal != dataServidor) {
                    if (ehQuimbo) copiar(companheiroServidor, companheiroLocal, companheiro, true);
                    copiar(programaServidor, programaLocal, abrir, true);
                }
            }
        } else if (!sistema.ArquivoExiste(programaServidor)) {
            aviso = kMsgSemServidor;
            iniciar = false;
        } else if (ehQuimbo) {
            copiar(companheiroServidor, companheiroLocal, companheiro, true);
            copiar(programaServidor, programaLocal, abrir, true);
        } else if (!copiar(programaServidor, programaLocal, abrir, false)) {
            aviso = kMsgLocalInvalido;
        }
    } catch (const std::exception&) {
        // The local time could not be read (the file is held open, say), or a compare or copy
        // step failed: the local copy is started as it is, without a word.
    }
    if (aviso) avisos.Mensagem(aviso);
    if (!iniciar) return;

    Iniciar(sistema, programaLocal, parametros);
    if (restRouter) Iniciar(sistema, companheiroLocal, parametros);
}
