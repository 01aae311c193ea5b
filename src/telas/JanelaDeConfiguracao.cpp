// The configuration window: its control table, loading config.txt into it and saving it
// back; each module selector writes its catalogue row's key.
#include "telas/JanelaDeConfiguracao.h"

#include <algorithm>
#include <exception>
#include <string>

#include "config/ArquivoConfig.h"
#include "config/Catalogo.h"
#include "config/EntradasConfig.h"
#include "platform/Ansi.h"
#include "platform/Texto.h"

namespace {

using plataforma::DefControle;
using plataforma::Fonte;
using plataforma::TipoControle;

const Fonte kFonteRotuloPasta{L"Trebuchet MS", 13, true};
const Fonte kFonteBotaoRapido{L"Trebuchet MS", 16, true};

DefControle Rotulo(const wchar_t* nome, int esquerda, int topo, int largura, int altura,
                   const wchar_t* texto) {
    return DefControle{.nome = nome, .tipo = TipoControle::Rotulo, .pai = L"fundo",
                       .esquerda = esquerda, .topo = topo, .largura = largura, .altura = altura,
                       .texto = texto, .autoTamanho = true};
}

DefControle Edicao(const wchar_t* nome, int esquerda, int topo, int largura) {
    return DefControle{.nome = nome, .tipo = TipoControle::Edicao, .pai = L"fundo",
                       .esquerda = esquerda, .topo = topo, .largura = largura, .altura = 21};
}

DefControle BotaoRapido(const wchar_t* nome, int esquerda, int topo, int largura, int altura,
                        const wchar_t* texto) {
    return DefControle{.nome = nome, .tipo = TipoControle::BotaoRapido, .pai = L"fundo",
                       .esquerda = esquerda, .topo = topo, .largura = largura, .altura = altura,
                       .texto = texto, .fonte = kFonteBotaoRapido};
}

// A check box or radio button that fits its caption.
DefControle Caixa(const wchar_t* nome, TipoControle tipo, const wchar_t* pai, int esquerda,
                  int topo, int largura, int altura, const wchar_t* texto) {
    return DefControle{.nome = nome, .tipo = tipo, .pai = pai, .esquerda = esquerda,
                       .topo = topo, .largura = largura, .altura = altura, .texto = texto,
                       .autoTamanho = true};
}

DefControle Marcacao(const wchar_t* nome, int esquerda, int topo, int largura, int altura,
                     const wchar_t* texto) {
    return Caixa(nome, TipoControle::Marcacao, L"sistemas", esquerda, topo, largura, altura,
                 texto);
}

DefControle Radio(const wchar_t* nome, int topo, const wchar_t* texto) {
    return Caixa(nome, TipoControle::Radio, L"tarvoOuBemtel", 7, topo, 65, 14, texto);
}

// The two switches share a left edge. Where the fonts at hand make one of them too wide for
// the window, both move left together until it ends where the module group above them ends.
void AlinharChaves(plataforma::Formulario& f) {
    plataforma::Controle& remota = f[L"conexaoRemota"];
    plataforma::Controle& rest = f[L"roteadorRest"];
    const plataforma::Retangulo grupo = f[L"sistemas"].Limites();
    const plataforma::Retangulo a = remota.Limites(), b = rest.Limites();
    const int excesso = std::max(a.esquerda + a.largura, b.esquerda + b.largura) -
                        (grupo.esquerda + grupo.largura);
    if (excesso <= 0) return;
    remota.Posicionar(a.esquerda - excesso, a.topo);
    rest.Posicionar(b.esquerda - excesso, b.topo);
}

}  // namespace

plataforma::DefFormulario DefJanelaDeConfiguracao() {
    plataforma::DefFormulario def;
    def.classe = L"JanelaDeConfiguracao";
    def.titulo = L"Configuração";
    def.borda = plataforma::Borda::Nenhuma;
    def.botoesTitulo = false;
    def.larguraCliente = 445;
    def.alturaCliente = 369;
    def.centralizado = true;
    def.visivel = false;
    def.fonte = Fonte{L"MS Sans Serif", 11, false};

    auto& c = def.controles;
    c.push_back({.nome = L"fundo", .tipo = TipoControle::Grupo, .largura = 445,
                 .altura = 369});

    DefControle rotuloLocal = Rotulo(L"rotuloPastaLocal", 13, 10, 99, 18, L"Pasta Exe Local:");
    rotuloLocal.fonte = kFonteRotuloPasta;
    c.push_back(rotuloLocal);
    c.push_back(Edicao(L"pastaLocal", 13, 27, 374));
    c.push_back(BotaoRapido(L"escolherPastaLocal", 393, 26, 41, 22, L"..."));
    DefControle rotuloServidor = Rotulo(L"rotuloPastaServidor", 14, 52, 119, 18, L"Pasta Exe Servidor:");
    rotuloServidor.fonte = kFonteRotuloPasta;
    c.push_back(rotuloServidor);
    c.push_back(Edicao(L"pastaServidor", 13, 69, 374));
    c.push_back(BotaoRapido(L"escolherPastaServidor", 394, 69, 41, 21, L"..."));

    c.push_back({.nome = L"sistemas", .tipo = TipoControle::Grupo, .pai = L"fundo",
                 .esquerda = 14, .topo = 93, .largura = 422, .altura = 92, .texto = L"Sistemas"});
    c.push_back({.nome = L"tarvoOuBemtel", .tipo = TipoControle::Grupo, .pai = L"sistemas",
                 .esquerda = 4, .topo = 11, .largura = 113, .altura = 58});
    c.push_back(Radio(L"tarvo", 8, L"Tarvo"));
    c.push_back(Radio(L"bemtel", 24, L"Bemtel"));
    c.push_back(Radio(L"nenhum", 41, L"Nenhum"));
    c.push_back(Marcacao(L"olvar", 129, 13, 71, 17, L"Olvar"));
    c.push_back(Marcacao(L"fidrix", 226, 13, 76, 17, L"Fidrix"));
    c.push_back(Marcacao(L"carmex", 331, 13, 52, 17, L"Carmex"));
    c.push_back(Marcacao(L"lumar", 129, 32, 66, 17, L"Lumar"));
    c.push_back(Marcacao(L"sendaria", 226, 32, 76, 17, L"Sendária"));
    c.push_back(Marcacao(L"zelnor", 331, 35, 48, 14, L"Zelnor"));
    c.push_back(Marcacao(L"rotvel", 129, 51, 72, 17, L"Rotvel"));
    c.push_back(Marcacao(L"hevrin", 226, 51, 76, 17, L"Hévrin"));
        c.push_back(Marcacao(L"quimbo", 331, 54, 83, 14, L"Quimbo"));
    c.push_back(Marcacao(L"ervalo", 8, 73, 83, 14, L"Ervalo"));

    c.push_back(Rotulo(L"rotuloTarvo", 18, 193, 64, 13, L"Tarvo/Bemtel"));
    c.push_back(Edicao(L"legendaTarvo", 17, 206, 193));
    c.push_back(Rotulo(L"rotuloHevrin", 241, 193, 86, 13, L"Hévrin/Ervalo"));
    c.push_back(Edicao(L"legendaHevrin", 241, 206, 193));
    c.push_back(Rotulo(L"rotuloOlvar", 18, 231, 30, 13, L"Olvar"));
    c.push_back(Edicao(L"legendaOlvar", 18, 244, 193));
    c.push_back(Rotulo(L"rotuloZelnor", 242, 231, 26, 13, L"Zelnor"));
    c.push_back(Edicao(L"legendaZelnor", 242, 244, 193));
    c.push_back(Rotulo(L"rotuloQuimbo", 18, 273, 58, 13, L"Quimbo"));
    c.push_back(Edicao(L"legendaQuimbo", 17, 286, 193));

    c.push_back(BotaoRapido(L"gravar", 14, 322, 73, 30, L"Gravar"));
    c.push_back(BotaoRapido(L"sair", 104, 322, 73, 30, L"Sair"));
    c.push_back(Caixa(L"conexaoRemota", TipoControle::Marcacao, L"fundo", 331, 321, 105,
                        17, L"Conexão Remota"));
    c.push_back(Caixa(L"roteadorRest", TipoControle::Marcacao, L"fundo", 331, 339, 105,
                        17, L"Roteador REST"));
    return def;
}

plataforma::DialogoAbrir DialogoDeEscolhaDePasta() {
    return plataforma::DialogoAbrir{.titulo = L"Caminho da Pasta",
                                    .nomeInicial = L"Escolha a Pasta"};
}

JanelaDeConfiguracao::JanelaDeConfiguracao(plataforma::Aplicacao& aplicacao,
                                           plataforma::Sistema& sistema,
                                           plataforma::Formulario* dono)
    : aplicacao_(aplicacao), sistema_(sistema) {
    plataforma::DefFormulario def = DefJanelaDeConfiguracao();
    def.visivel = false;  // shown by MostrarModal, once the handlers are in place
    form_ = aplicacao_.CriarFormulario(def, dono);

    plataforma::Formulario& f = *form_;
    f.AoMostrar = [this] { AoMostrar(); };
    f[L"gravar"].AoClicar = [this] { Gravar(); };
    f[L"sair"].AoClicar = [this] { Sair(); };
    f[L"escolherPastaLocal"].AoClicar = [this] { EscolherPastaLocal(); };
    f[L"escolherPastaServidor"].AoClicar = [this] { EscolherPastaDoServidor(); };
    AlinharChaves(f);
}

JanelaDeConfiguracao::~JanelaDeConfiguracao() = default;

int JanelaDeConfiguracao::MostrarModal() { return form_->MostrarModal(); }

void JanelaDeConfiguracao::AoMostrar() {
    try {
        Carregar();
    } catch (const std::exception& erro) {
        // config.txt could not be read to the end: say so, and keep what was read so far.
        aplicacao_.CaixaMensagem(plataforma::MensagemDe(erro), aplicacao_.Titulo(),
                                 plataforma::Icone::Erro);
    }
    aplicacao_.ProcessarMensagens();
    (*form_)[L"fundo"].Focar();
}

void JanelaDeConfiguracao::Carregar() {
    plataforma::Formulario& f = *form_;
    for (const config::ModuloDoCatalogo& modulo : config::Catalogo()) {
        if (!modulo.seletor.empty()) f[modulo.seletor].Marcado(false);
    }
    if (!sistema_.ArquivoExiste(config::CaminhoConfig(sistema_))) return;

    // After a read error the window still shows what was read before it, then reports it.
    config::LeituraDaConfiguracao lido;
    std::exception_ptr erro;
    try {
        config::LeitorLinhas config = config::AbrirConfig(sistema_);
        config::LerParaAConfiguracao(config, sistema_.SeparadorDecimal(), lido);
    } catch (...) {
        erro = std::current_exception();
    }
    if (lido.pastaLocal) f[L"pastaLocal"].Texto(*lido.pastaLocal);
    if (lido.pastaServidor) f[L"pastaServidor"].Texto(*lido.pastaServidor);
    f[L"conexaoRemota"].Marcado(lido.conexaoRemota.value_or(false));
    f[L"roteadorRest"].Marcado(lido.roteadorRest.value_or(false));
    if (lido.cabecalhoLido) f[L"nenhum"].Marcado(true);
    for (const config::SelecaoLida& selecao : lido.selecoes) {
        f[selecao.modulo->seletor].Marcado(true);
        if (!selecao.modulo->campoLegenda.empty())
            f[selecao.modulo->campoLegenda].Texto(selecao.linhaLegenda);
    }
    if (erro) std::rethrow_exception(erro);
}

bool JanelaDeConfiguracao::PastaGravavel(const wchar_t* campo, const wchar_t* rotulo) {
    plataforma::Controle& edicao = (*form_)[campo];
    if (plataforma::CabeNaPaginaAnsi(edicao.Texto())) return true;
    aplicacao_.CaixaMensagem(std::wstring(rotulo) +
                                 L" contém caracteres que não podem ser gravados no arquivo de "
                                 L"configuração. Escolha uma pasta com outro nome.",
                             kTituloMsgConfig, plataforma::Icone::Aviso);
    edicao.Focar();
    return false;
}

void JanelaDeConfiguracao::Sair() {
    if (!gravacaoFalhou_) return Gravar();
    try {
        Gravar();
    } catch (const std::exception& erro) {
        const std::wstring pergunta = L"Não foi possível gravar as configurações:\n" +
                                      plataforma::MensagemDe(erro) +
                                      L"\n\nDeseja sair sem gravar?";
        if (aplicacao_.Perguntar(pergunta, kTituloMsgConfig)) form_->Fechar();
    }
}

void JanelaDeConfiguracao::Gravar() {
    plataforma::Formulario& f = *form_;
    // Only an empty text counts as empty: a field of blanks is saved as it stands.
    if (f[L"pastaLocal"].Texto().empty() || f[L"pastaServidor"].Texto().empty()) {
        aplicacao_.CaixaMensagem(kMsgInformePastas, kTituloMsgConfig, plataforma::Icone::Nenhum);
        return;
    }
    // A folder written with "?" in place of a character would name another folder.
    if (!PastaGravavel(L"pastaLocal", L"Pasta Exe Local") ||
        !PastaGravavel(L"pastaServidor", L"Pasta Exe Servidor"))
        return;

    config::Configuracao configuracao;
    configuracao.pastaLocal = f[L"pastaLocal"].Texto();
    configuracao.pastaServidor = f[L"pastaServidor"].Texto();
    configuracao.conexaoRemota = f[L"conexaoRemota"].Marcado();
    configuracao.roteadorRest = f[L"roteadorRest"].Marcado();
    for (const config::ModuloDoCatalogo& modulo : config::Catalogo()) {
        if (modulo.seletor.empty() || !f[modulo.seletor].Marcado()) continue;
        configuracao.entradas.push_back(
            {std::wstring(modulo.chave),
             modulo.campoLegenda.empty() ? std::wstring() : f[modulo.campoLegenda].Texto()});
    }
    // A failure throws before anything changes: the window stays with everything typed, and
    // "Sair" offers the way out without saving from then on.
    try {
        config::GravarConfig(sistema_, configuracao);
    } catch (...) {
        gravacaoFalhou_ = true;
        throw;
    }
    form_->Fechar();
}

void JanelaDeConfiguracao::EscolherPastaLocal() { EscolherPasta(L"pastaLocal"); }

void JanelaDeConfiguracao::EscolherPastaDoServidor() { EscolherPasta(L"pastaServidor"); }

void JanelaDeConfiguracao::EscolherPasta(const wchar_t* campo) {
    const std::optional<std::wstring> escolha = aplicacao_.EscolherArquivo(DialogoDeEscolhaDePasta());
    if (!escolha) return;
    // The user went into the folder and confirmed the preset name: keep the folder only.
    const auto barra = escolha->find_last_of(L"\\/");
    if (barra == std::wstring::npos) return;
    (*form_)[campo].Texto(escolha->substr(0, barra) + L'\\');
    aplicacao_.ProcessarMensagens();
}
