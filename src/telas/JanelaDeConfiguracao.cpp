// The configuration window: its control table, loading config.txt into it and saving it
// back; each module selector writes its catalogue row's key.
#include "telas/JanelaDeConfiguracao.h"

#include <algorithm>
#include <exception>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "config/ArquivoConfig.h"
#include "config/Catalogo.h"
#include "config/EntradasConfig.h"
#include "eventos/Eventos.h"
#include "platform/Ansi.h"
#include "platform/Texto.h"

namespace {

using plataforma::DefControle;
using plataforma::Fonte;
using plataforma::TipoControle;

const Fonte kFonteRotuloPasta{L"Trebuchet MS", 13, true};
const Fonte kFonteBotaoRapido{L"Trebuchet MS", 16, true};

using enum ControleDaConfiguracao;

// A control's place: left, top, width, height in its parent's client area.
using plataforma::Retangulo;

// The rectangle counts from the corner of Fundo, which fills the whole client area, so these are
// window coordinates as well.
DefControle Rotulo(ControleDaConfiguracao id, Retangulo r, const wchar_t* texto) {
    return DefControle{.id = id, .tipo = TipoControle::Rotulo, .pai = Fundo,
                       .esquerda = r.esquerda, .topo = r.topo, .largura = r.largura,
                       .altura = r.altura, .texto = texto, .autoTamanho = true};
}

DefControle Edicao(ControleDaConfiguracao id, int esquerda, int topo, int largura) {
    return DefControle{.id = id, .tipo = TipoControle::Edicao, .pai = Fundo,
                       .esquerda = esquerda, .topo = topo, .largura = largura, .altura = 21};
}

DefControle BotaoRapido(ControleDaConfiguracao id, Retangulo r, const wchar_t* texto) {
    return DefControle{.id = id, .tipo = TipoControle::BotaoRapido, .pai = Fundo,
                       .esquerda = r.esquerda, .topo = r.topo, .largura = r.largura,
                       .altura = r.altura, .texto = texto, .fonte = kFonteBotaoRapido};
}

// A check box or radio button that fits its caption.
DefControle Caixa(ControleDaConfiguracao id, TipoControle tipo, ControleDaConfiguracao pai,
                  Retangulo r, const wchar_t* texto) {
    // The rectangle counts from the corner of the given parent, so moving a control to another
    // group means recomputing its place.
    return DefControle{.id = id, .tipo = tipo, .pai = pai, .esquerda = r.esquerda,
                       .topo = r.topo, .largura = r.largura, .altura = r.altura, .texto = texto,
                       .autoTamanho = true};
}

// A module's check box in the group of modules.
DefControle Marcacao(ControleDaConfiguracao id, Retangulo r, const wchar_t* texto) {
    return Caixa(id, TipoControle::Marcacao, Sistemas, r, texto);
}

// The three radio buttons differ only in height and caption. Their parent sits inside Sistemas, so
// the left edge of 7 adds up to 14 + 4 + 7 = 25 in Fundo.
DefControle Radio(ControleDaConfiguracao id, int topo, const wchar_t* texto) {
    return Caixa(id, TipoControle::Radio, TarvoOuBemtel, {7, topo, 65, 14}, texto);
}

// Each selectable module's controls, by its catalogue row's key.
struct CamposPorChave {
    // Must equal the catalogue's key exactly; CamposNaJanela compares the two as they stand.
    std::wstring_view chave;
    CamposDoModulo campos;
};
// An empty second field means that the module has no caption to edit. Two captions are shared:
// Tarvo and Bemtel use LegendaTarvo, Hevrin and Ervalo use LegendaHevrin. The latter two are check
// boxes and can be ticked together; both are then saved with the same text, and when loading, the
// later selection's text is the one left in the field.
constexpr CamposPorChave kCamposDosModulos[] = {
    {L"Tarvo.exe", {Tarvo, LegendaTarvo}},    {L"Bemtel.exe", {Bemtel, LegendaTarvo}},
    {L"Olvar.exe", {Olvar, LegendaOlvar}},    {L"Lumar.exe", {Lumar, {}}},
    {L"Fidrix.exe", {Fidrix, {}}},            {L"Sendaria.exe", {Sendaria, {}}},
    {L"Carmex.exe", {Carmex, {}}},            {L"Zelnor.exe", {Zelnor, LegendaZelnor}},
    {L"Rotvel.exe", {Rotvel, {}}},            {L"Hevrin.exe", {Hevrin, LegendaHevrin}},
    {L"Quimbo.exe", {Quimbo, LegendaQuimbo}}, {L"Ervalo.exe", {Ervalo, LegendaHevrin}},
};

// The two switches share a left edge. Where the fonts at hand make one of them too wide for
// the window, both move left together until it ends where the module group above them ends.
void AlinharChaves(plataforma::Formulario& f) {
    plataforma::Controle& remota = f[ConexaoRemota];
    plataforma::Controle& rest = f[RoteadorRest];
    const plataforma::Retangulo grupo = f[Sistemas].Limites();
    const plataforma::Retangulo a = remota.Limites(), b = rest.Limites();
    // The group ends at 14 + 422 = 436, and so does a switch of the planned size, 331 + 105. If a
    // wider font makes one 120 wide, it ends at 451 and both move left by 15. The comparison is
    // valid because all three controls share the parent Fundo.
    const int excesso = std::max(a.esquerda + a.largura, b.esquerda + b.largura) -
                        (grupo.esquerda + grupo.largura);
    // Nothing moves back to the right: a later call with shorter captions leaves the switches
    // where they are.
    if (excesso <= 0) return;
    remota.Posicionar(a.esquerda - excesso, a.topo);
    rest.Posicionar(b.esquerda - excesso, b.topo);
}

}  // namespace

// Also the source of the original captions: MostrarPoliticas builds this table again to look them
// up, so the texts here must not carry the policy note.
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
    // The one control without a parent; the others sit in it directly or through Sistemas.
    c.push_back({.id = Fundo, .tipo = TipoControle::Grupo, .largura = 445, .altura = 369});

    DefControle rotuloLocal = Rotulo(RotuloPastaLocal, {13, 10, 99, 18}, L"Pasta Exe Local:");
    rotuloLocal.fonte = kFonteRotuloPasta;
    c.push_back(rotuloLocal);
    c.push_back(Edicao(PastaLocal, 13, 27, 374));
    c.push_back(BotaoRapido(EscolherPastaLocal, {393, 26, 41, 22}, L"..."));
    DefControle rotuloServidor =
        Rotulo(RotuloPastaServidor, {14, 52, 119, 18}, L"Pasta Exe Servidor:");
    rotuloServidor.fonte = kFonteRotuloPasta;
    c.push_back(rotuloServidor);
    c.push_back(Edicao(PastaServidor, 13, 69, 374));
    c.push_back(BotaoRapido(EscolherPastaServidor, {394, 69, 41, 21}, L"..."));

    c.push_back({.id = Sistemas, .tipo = TipoControle::Grupo, .pai = Fundo, .esquerda = 14,
                 .topo = 93, .largura = 422, .altura = 92, .texto = L"Sistemas"});
    // A group within the group: its place counts from Sistemas, and the radio buttons' places
    // count from here.
    c.push_back({.id = TarvoOuBemtel, .tipo = TipoControle::Grupo, .pai = Sistemas,
                 .esquerda = 4, .topo = 11, .largura = 113, .altura = 58});
    c.push_back(Radio(Tarvo, 8, L"Tarvo"));
    c.push_back(Radio(Bemtel, 24, L"Bemtel"));
    c.push_back(Radio(Nenhum, 41, L"Nenhum"));
    c.push_back(Marcacao(Olvar, {129, 13, 71, 17}, L"Olvar"));
    c.push_back(Marcacao(Fidrix, {226, 13, 76, 17}, L"Fidrix"));
    c.push_back(Marcacao(Carmex, {331, 13, 52, 17}, L"Carmex"));
    c.push_back(Marcacao(Lumar, {129, 32, 66, 17}, L"Lumar"));
    c.push_back(Marcacao(Sendaria, {226, 32, 76, 17}, L"Sendária"));
    c.push_back(Marcacao(Zelnor, {331, 35, 48, 14}, L"Zelnor"));
    c.push_back(Marcacao(Rotvel, {129, 51, 72, 17}, L"Rotvel"));
    c.push_back(Marcacao(Hevrin, {226, 51, 76, 17}, L"Hévrin"));
    c.push_back(Marcacao(Quimbo, {331, 54, 83, 14}, L"Quimbo"));
    c.push_back(Marcacao(Ervalo, {8, 73, 83, 14}, L"Ervalo"));

    // Each caption field has its label 13 pixels above it; the labels with two names stand over
    // the fields that two modules share.
    c.push_back(Rotulo(RotuloTarvo, {18, 193, 64, 13}, L"Tarvo/Bemtel"));
    c.push_back(Edicao(LegendaTarvo, 17, 206, 193));
    c.push_back(Rotulo(RotuloHevrin, {241, 193, 86, 13}, L"Hévrin/Ervalo"));
    c.push_back(Edicao(LegendaHevrin, 241, 206, 193));
    c.push_back(Rotulo(RotuloOlvar, {18, 231, 30, 13}, L"Olvar"));
    c.push_back(Edicao(LegendaOlvar, 18, 244, 193));
    c.push_back(Rotulo(RotuloZelnor, {242, 231, 26, 13}, L"Zelnor"));
    c.push_back(Edicao(LegendaZelnor, 242, 244, 193));
    c.push_back(Rotulo(RotuloQuimbo, {18, 273, 58, 13}, L"Quimbo"));
    c.push_back(Edicao(LegendaQuimbo, 17, 286, 193));

    c.push_back(BotaoRapido(Gravar, {14, 322, 73, 30}, L"Gravar"));
    c.push_back(BotaoRapido(Sair, {104, 322, 73, 30}, L"Sair"));
    // Children of Fundo and not of Sistemas, so Marcacao does not fit them. AlinharChaves relies
    // on that parent when it compares their edges with the group's.
    c.push_back(Caixa(ConexaoRemota, TipoControle::Marcacao, Fundo, {331, 321, 105, 17}, L"Conexão Remota"));
    c.push_back(Caixa(RoteadorRest, TipoControle::Marcacao, Fundo, {331, 339, 105, 17}, L"Roteador REST"));
    return def;
}

// Looks a catalogue row up by its key. Nullopt means that the window has no control for the
// module: saving and showing policies skip such a row, but Carregar calls value() on the result
// for each selection it has read, so a row the reader accepts without an entry in the table would
// throw there.
std::optional<CamposDoModulo> CamposNaJanela(const config::ModuloDoCatalogo& modulo) {
    for (const CamposPorChave& linha : kCamposDosModulos)
        if (linha.chave == modulo.chave) return linha.campos;
    return std::nullopt;
}

// A folder is chosen through a dialog for opening files: the preset name lets the user confirm
// while inside the folder, and EscolherPasta cuts that name off again.
plataforma::DialogoAbrir DialogoDeEscolhaDePasta() {
    return plataforma::DialogoAbrir{.titulo = L"Caminho da Pasta",
                                    .nomeInicial = L"Escolha a Pasta"};
}

JanelaDeConfiguracao::JanelaDeConfiguracao(plataforma::Aplicacao& aplicacao,
                                           const plataforma::Servicos& sistema,
                                           plataforma::Formulario* dono)
    : aplicacao_(aplicacao), sistema_(sistema) {
    plataforma::DefFormulario def = DefJanelaDeConfiguracao();
    def.visivel = false;  // shown by MostrarModal, once the handlers are in place
    form_ = aplicacao_.CriarFormulario(def, dono);

    using Id = ControleDaConfiguracao;
    form_->AoMostrar = [this] { AoMostrar(); };
    Controle(Id::Gravar).AoClicar = [this] { Gravar(); };
    Controle(Id::Sair).AoClicar = [this] { Sair(); };
    Controle(Id::EscolherPastaLocal).AoClicar = [this] { EscolherPastaLocal(); };
    Controle(Id::EscolherPastaServidor).AoClicar = [this] { EscolherPastaDoServidor(); };
    AlinharChaves(*form_);
}

JanelaDeConfiguracao::~JanelaDeConfiguracao() = default;

plataforma::Controle& JanelaDeConfiguracao::Controle(ControleDaConfiguracao id) {
    return (*form_)[id];
}

int JanelaDeConfiguracao::MostrarModal() { return form_->MostrarModal(); }

void JanelaDeConfiguracao::AoMostrar() {
    try {
        Carregar();
    } catch (const std::exception& erro) {
        // config.txt could not be read to the end: say so, and keep what was read so far.
        aplicacao_.CaixaMensagem(plataforma::MensagemDe(erro), aplicacao_.Titulo(),
                                 plataforma::Icone::Erro);
    }
    // Has to come after Carregar, even a failed one: it writes the policies' values over those
    // from config.txt and greys their controls.
    MostrarPoliticas();
    aplicacao_.ProcessarMensagens();
    if (!politicas_.ignoradas.empty()) {
        std::wstring texto = L"Valores de política de grupo ignorados (vale a fonte seguinte):";
        for (const config::PoliticaIgnorada& ignorada : politicas_.ignoradas)
            texto += L"\n\n" + ignorada.nome + L" (" + std::wstring(config::NomeDoEscopo(ignorada.escopo)) +
                     L"): " + ignorada.motivo;
        aplicacao_.CaixaMensagem(texto, kTituloMsgConfig, plataforma::Icone::Aviso);
    }
    Controle(Fundo).Focar();
}

void JanelaDeConfiguracao::Carregar() {
    for (const config::ModuloDoCatalogo& modulo : config::Catalogo()) {
        if (const auto campos = CamposNaJanela(modulo)) Controle(campos->seletor).Marcado(false);
    }
    politicas_ = config::LerPoliticas(sistema_.politicas);
    linhasDoArquivo_.clear();
    if (!sistema_.arquivos.ArquivoExiste(config::CaminhoConfig(sistema_.processos))) return;
    // config.txt's own lines, kept for the save of whatever a policy holds.
    const auto& p = politicas_;
    if (std::ranges::any_of(std::initializer_list<config::Origem>{p.pastaLocal.origem, p.pastaServidor.origem,
                                                                  p.conexaoRemota.origem, p.roteadorRest.origem,
                                                                  p.modulos.origem},
                            config::DaPolitica)) {
        config::LeitorLinhas config = config::AbrirConfig(sistema_.arquivos, sistema_.processos);
        linhasDoArquivo_ = config::LerTodasAsLinhas(config);
    }

    // After a read error the window still shows what was read before it, then reports it.
    config::LeituraDaConfiguracao lido;
    std::exception_ptr erro;
    try {
        config::LeitorLinhas config = config::AbrirConfig(sistema_.arquivos, sistema_.processos);
        config::LerParaAConfiguracao(config, sistema_.ambiente.SeparadorDecimal(), lido);
    } catch (...) {
        erro = std::current_exception();
    }
    if (lido.pastaLocal) Controle(PastaLocal).Texto(*lido.pastaLocal);
    if (lido.pastaServidor) Controle(PastaServidor).Texto(*lido.pastaServidor);
    Controle(ConexaoRemota).Marcado(lido.conexaoRemota.value_or(false));
    Controle(RoteadorRest).Marcado(lido.roteadorRest.value_or(false));
    if (lido.cabecalhoLido) Controle(Nenhum).Marcado(true);
    for (const config::SelecaoLida& selecao : lido.selecoes) {
        // The reader finds only the rows that this window offers.
        const CamposDoModulo campos = CamposNaJanela(*selecao.modulo).value();
        Controle(campos.seletor).Marcado(true);
        if (campos.legenda) Controle(*campos.legenda).Texto(selecao.linhaLegenda);
    }
    if (erro) std::rethrow_exception(erro);
}

// Tests only the characters of the text, not whether the folder exists or can be written to. On
// false the message has been shown and the field has the focus, so the caller just returns.
bool JanelaDeConfiguracao::PastaGravavel(ControleDaConfiguracao campo, const wchar_t* rotulo) {
    plataforma::Controle& edicao = Controle(campo);
    if (plataforma::CabeNaPaginaAnsi(edicao.Texto())) return true;
    aplicacao_.CaixaMensagem(std::wstring(rotulo) +
                                 L" contém caracteres que não podem ser gravados no arquivo de "
                                 L"configuração. Escolha uma pasta com outro nome.",
                             kTituloMsgConfig, plataforma::Icone::Aviso);
    edicao.Focar();
    return false;
}

void JanelaDeConfiguracao::Sair() {
    // Until a save has failed, leaving is the same as saving: Gravar closes the window itself, and
    // its exception passes through to the caller.
    if (!gravacaoFalhou_) return Gravar();
    try {
        // The question comes only from an exception. If Gravar merely returns because a folder is
        // empty or cannot be encoded, the window stays open without asking.
        Gravar();
    } catch (const std::exception& erro) {
        const std::wstring pergunta = L"Não foi possível gravar as configurações:\n" +
                                      plataforma::MensagemDe(erro) +
                                      L"\n\nDeseja sair sem gravar?";
        if (aplicacao_.Perguntar(pergunta, kTituloMsgConfig)) form_->Fechar();
    }
}

void JanelaDeConfiguracao::Gravar() {
    const bool local = PastaDaJanela(PastaLocal), servidor = PastaDaJanela(PastaServidor);
    // Only an empty text counts as empty: a field of blanks is saved as it stands.
    if ((local && Controle(PastaLocal).Texto().empty()) || (servidor && Controle(PastaServidor).Texto().empty())) {
        aplicacao_.CaixaMensagem(kMsgInformePastas, kTituloMsgConfig, plataforma::Icone::Nenhum);
        return;
    }
    // A folder written with "?" in place of a character would name another folder.
    if ((local && !PastaGravavel(PastaLocal, L"Pasta Exe Local")) ||
        (servidor && !PastaGravavel(PastaServidor, L"Pasta Exe Servidor")))
        return;

    // What a policy holds is shown, not written: config.txt keeps its own line for it.
    config::Configuracao configuracao;
    configuracao.pastaLocal = local ? Controle(PastaLocal).Texto() : LinhaDoArquivo(0);
    configuracao.pastaServidor = servidor ? Controle(PastaServidor).Texto() : LinhaDoArquivo(1);
    configuracao.conexaoRemota = Controle(ConexaoRemota).Marcado();
    configuracao.roteadorRest = Controle(RoteadorRest).Marcado();
    if (config::DaPolitica(politicas_.conexaoRemota.origem)) configuracao.linhaConexaoRemota = LinhaDoArquivo(2);
    if (config::DaPolitica(politicas_.roteadorRest.origem)) configuracao.linhaRoteadorRest = LinhaDoArquivo(3);
    if (config::DaPolitica(politicas_.modulos.origem))
        configuracao.linhasDasEntradas.emplace(linhasDoArquivo_.begin() + std::min<std::size_t>(4, linhasDoArquivo_.size()),
                                               linhasDoArquivo_.end());
    for (const config::ModuloDoCatalogo& modulo : config::Catalogo()) {
        const auto campos = CamposNaJanela(modulo);
        if (!campos || !Controle(campos->seletor).Marcado()) continue;
        configuracao.entradas.push_back(
            {std::wstring(modulo.chave),
             campos->legenda ? Controle(*campos->legenda).Texto() : std::wstring()});
    }
    // A failure throws before anything changes: the window stays with everything typed, and
    // "Sair" offers the way out without saving from then on.
    const std::wstring caminho = config::CaminhoConfig(sistema_.processos);
    try {
        config::GravarConfig(sistema_.arquivos, sistema_.processos, configuracao);
    } catch (const std::exception& erro) {
        gravacaoFalhou_ = true;
        const plataforma::Falha falha = plataforma::FalhaDoErro(erro);
        eventos::Registrar(sistema_.eventos, {eventos::IdDoEvento::FalhaAoGravarConfiguracao,
                                      {caminho, plataforma::CausaEmPalavras(falha), plataforma::CodigoEmTexto(falha)}});
        // Installed, config.txt is the administrators' alone: say who can save it, and how.
        if (falha.tipo == plataforma::TipoDeFalha::AcessoNegado)
            throw plataforma::ErroES("Não foi possível gravar " + plataforma::ParaUtf8(caminho) +
                                         ": só um administrador pode alterar as configurações. Abra o "
                                         "Tessel como administrador (botão direito em Zarpar.exe, "
                                         "\"Executar como administrador\") e grave de novo.",
                                     falha);
        throw;
    }
    eventos::Registrar(sistema_.eventos, {eventos::IdDoEvento::ConfiguracaoGravada, {caminho}});
    form_->Fechar();
}

bool JanelaDeConfiguracao::PastaDaJanela(ControleDaConfiguracao campo) const {
    // Any control other than PastaLocal is taken for the server's folder, so call this with those
    // two only.
    return !config::DaPolitica(campo == PastaLocal ? politicas_.pastaLocal.origem : politicas_.pastaServidor.origem);
}

std::wstring JanelaDeConfiguracao::LinhaDoArquivo(std::size_t indice) const {
    // A file that is missing or too short gives an empty line instead of an index out of range.
    // The lines are loaded only while a policy holds something, so ask only for settings held by
    // one.
    return indice < linhasDoArquivo_.size() ? linhasDoArquivo_[indice] : std::wstring();
}

void JanelaDeConfiguracao::MostrarPoliticas() {
    const config::AjustesEfetivos& p = politicas_;
    // The caption from the table, and the note when a policy holds the setting; the controls
    // that edit it greyed. The window may be shown more than once.
    const plataforma::DefFormulario def = DefJanelaDeConfiguracao();
    // Marks one setting as held or free and tells which. It works in both directions, so a policy
    // withdrawn between two showings gets its plain caption and its enabled controls back.
    const auto segurar = [&](config::Origem origem, ControleDaConfiguracao legenda,
                             const std::vector<ControleDaConfiguracao>& campos) {
        const bool segura = config::DaPolitica(origem);
        const plataforma::IdControle id = legenda;
        // Taken from the fresh table and not from the control, whose caption may already carry the
        // note from an earlier showing. The control must be in the table, since the result of the
        // search is used unchecked.
        std::wstring texto = std::ranges::find(def.controles, id, &DefControle::id)->texto;
        // The note goes before a final colon: "Pasta Exe Local:" has 16 characters, so it is
        // inserted at 15. Without a colon it goes at the end.
        if (segura) texto.insert(texto.ends_with(L':') ? texto.size() - 1 : texto.size(), kNotaDePolitica);
        Controle(legenda).Texto(texto);
        for (const ControleDaConfiguracao campo : campos) Controle(campo).Habilitado(!segura);
        return segura;
    };
    // The value is replaced only where a policy holds it; otherwise the one loaded from config.txt
    // stays.
    if (segurar(p.pastaLocal.origem, RotuloPastaLocal, {PastaLocal, ControleDaConfiguracao::EscolherPastaLocal}))
        Controle(PastaLocal).Texto(p.pastaLocal.valor);
    if (segurar(p.pastaServidor.origem, RotuloPastaServidor, {PastaServidor, ControleDaConfiguracao::EscolherPastaServidor}))
        Controle(PastaServidor).Texto(p.pastaServidor.valor);
    if (segurar(p.conexaoRemota.origem, ConexaoRemota, {ConexaoRemota}))
        Controle(ConexaoRemota).Marcado(p.conexaoRemota.valor);
    if (segurar(p.roteadorRest.origem, RoteadorRest, {RoteadorRest}))
        Controle(RoteadorRest).Marcado(p.roteadorRest.valor);
    // The note makes the switches' captions longer, so their right edges have to be checked again.
    AlinharChaves(*form_);

    // Nenhum is put in by hand because it has no catalogue row. The shared caption fields enter
    // twice, which does no harm: each pass sets the same state again.
    std::vector<ControleDaConfiguracao> camposDosModulos{Nenhum};
    for (const config::ModuloDoCatalogo& modulo : config::Catalogo()) {
        if (const auto campos = CamposNaJanela(modulo)) {
            camposDosModulos.push_back(campos->seletor);
            if (campos->legenda) camposDosModulos.push_back(*campos->legenda);
        }
    }
    // The call must come before the way out, because it also enables the controls again when no
    // policy holds the modules. In that case the ticks from config.txt remain.
    if (!segurar(p.modulos.origem, Sistemas, camposDosModulos)) return;
    // Clears what config.txt selected, so that only the policy's modules end up ticked. Nenhum
    // follows, and then the selections, in the same order as in Carregar.
    for (const ControleDaConfiguracao campo : camposDosModulos) Controle(campo).Marcado(false);
    Controle(Nenhum).Marcado(true);
    for (const config::SelecaoLida& selecao : p.selecoesDaPolitica) {
        const auto campos = CamposNaJanela(*selecao.modulo);
        if (!campos) continue;  // a module that the window does not offer
        Controle(campos->seletor).Marcado(true);
        if (campos->legenda) Controle(*campos->legenda).Texto(selecao.linhaLegenda);
    }
}

void JanelaDeConfiguracao::EscolherPastaLocal() { EscolherPasta(PastaLocal); }

void JanelaDeConfiguracao::EscolherPastaDoServidor() { EscolherPasta(PastaServidor); }

void JanelaDeConfiguracao::EscolherPasta(ControleDaConfiguracao campo) {
    const std::optional<std::wstring> escolha =
        aplicacao_.EscolherArquivo(DialogoDeEscolhaDePasta());
    // Cancelling leaves the field as it was.
    if (!escolha) return;
    // The user went into the folder and confirmed the preset name: keep the folder only.
    const auto barra = escolha->find_last_of(L"\\/");
    if (barra == std::wstring::npos) return;
    // The backslash is put back after the cut: "D:\Apps\Escolha a Pasta" becomes "D:\Apps\". For a
    // file in a drive's root it is essential, since "D:" alone means the current folder of that
    // drive and not its root.
    Controle(campo).Texto(escolha->substr(0, barra) + L'\\');
    aplicacao_.ProcessarMensagens();
}
