#include "entrada/LinhaComando.h"

#include <exception>

#include "atualizacao/AtualizaTodos.h"
#include "entrada/GuardaDeEntrada.h"
#include "config/ArquivoConfig.h"
#include "platform/Caminhos.h"
#include "telas/JanelaDoLancador.h"

namespace {

bool EBranco(wchar_t c) { return c == L' ' || c == L'\t'; }

// The REST-router switch as the refresh reads it; off when config.txt is missing or cannot be
// read, which update-and-launch then reports itself.
bool RoteadorRest(plataforma::Sistema& sistema) {
    if (!sistema.ArquivoExiste(config::CaminhoConfig(sistema))) return false;
    try {
        config::LeitorLinhas config = config::AbrirConfig(sistema);
        return config::LerChavesDoLancador(config).roteadorRest;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

std::wstring PrimeiroArgumento(std::wstring_view linha) {
    std::size_t i = 0;
    for (int argumento = 0; argumento < 2; ++argumento) {
        while (i < linha.size() && EBranco(linha[i])) ++i;
        std::wstring texto;
        bool entreAspas = false;
        for (; i < linha.size() && (entreAspas || !EBranco(linha[i])); ++i) {
            if (linha[i] == L'"')
                entreAspas = !entreAspas;
            else
                texto += linha[i];
        }
        if (argumento == 1) return texto;
    }
    return {};
}

bool ModoSemJanela(const std::wstring& primeiroArgumento) {
    return primeiroArgumento == kArgumentoAtualizar;
}

int IniciarLancador(const FabricaAplicacao& criarAplicacao, plataforma::Sistema& sistema,
                    const std::wstring& primeiroArgumento) {
    // The night run: no window layer at all.
    if (primeiroArgumento == kArgumentoAtualizar) return AtualizarTodos(sistema);
    if (!primeiroArgumento.empty() && sistema.ArquivoExiste(primeiroArgumento)) {
        TelaDoLancamentoDireto tela(criarAplicacao);
        // Only the name is used: the module always comes from the configured folders, so
        // the argument cannot point the copy or the start anywhere else. No parameters.
        AtualizarEIniciar(sistema, tela, plataforma::NomeDoArquivo(primeiroArgumento), L"",
                          RoteadorRest(sistema));
        return 0;
    }
    const std::unique_ptr<plataforma::Aplicacao> aplicacao = criarAplicacao();
    JanelaDoLancador janela(*aplicacao, sistema);
    // Not quoted again: an argument with blanks reaches the modules as several arguments.
    if (!primeiroArgumento.empty()) janela.parametros = L" " + primeiroArgumento;
    aplicacao->Executar(janela.Janela());
    return 0;
}

int ExecutarZarpar(std::wstring_view linhaDeComando, const FabricaAplicacao& criarAplicacao,
                   plataforma::Sistema& sistema,
                   const std::function<void(const std::wstring& aviso)>& mostrarErro) {
    const std::wstring argumento = PrimeiroArgumento(linhaDeComando);
    const bool semJanela = ModoSemJanela(argumento);
    if (semJanela) sistema.CalarAvisosDoSistema();
    return ExecutarZarparComGuarda(
        semJanela, [&] { return IniciarLancador(criarAplicacao, sistema, argumento); }, sistema,
        mostrarErro);
}
