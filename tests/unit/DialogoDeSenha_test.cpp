// The password prompt: its layout in dialog units, what each way of closing it answers, and
// that the dialog never outlives the question.
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/headless/JanelasMemoria.h"
#include "platform/headless/SistemaMemoria.h"
#include "telas/DialogoDeSenha.h"
#include "telas/JanelaDoLancador.h"

namespace {

using enum ControleDoDialogoDeSenha;

using plataforma::AplicacaoMemoria;
using plataforma::FormularioMemoria;
using plataforma::Retangulo;

// Notes every text it is asked to check, then answers as the plain password would.
class SenhaEspia final : public senha::SenhaEsperada {
public:
    explicit SenhaEspia(std::wstring senha) : senha_(std::move(senha)) {}
    // The text is noted before falhar is looked at, so a check that throws still counts as made.
    // The answer itself comes from SenhaEmTexto.
    bool Confere(const std::wstring& digitada) const override {
        conferidas.push_back(digitada);
        if (falhar) throw std::runtime_error("falha ao conferir");
        return senha_.Confere(digitada);
    }
    // Mutable because Confere is const and still has to append here. Its size tells a test whether
    // the dialog compared anything at all.
    mutable std::vector<std::wstring> conferidas;
    bool falhar = false;

private:
    senha::SenhaEmTexto senha_;
};

// What it takes to ask the question: an in-memory system and application, and a launcher window to
// own the dialog. A script must be given to aplicacao.AoMostrarModal before Perguntar, which
// returns only when the dialog is over.
struct Prompt {
    Prompt() {
        sistema.pastaExecutavel = L"C:\\Tessel\\";
        principal = std::make_unique<JanelaDoLancador>(aplicacao, sistema);
    }
    bool Perguntar(const senha::SenhaEsperada& esperada) {
        return PerguntarSenha(aplicacao, &principal->Janela(), L"Confirme sua Senha", L"Senha:",
                              esperada);
    }
    plataforma::SistemaMemoria sistema;
    AplicacaoMemoria aplicacao;
    // Declared last so that it is destroyed first, while the application and the system passed to
    // its constructor still exist.
    std::unique_ptr<JanelaDoLancador> principal;
};

// Takes the first control with this id. A missing one throws and so fails the test, where a
// rectangle of zeros could be taken for a position.
Retangulo Posicao(const plataforma::DefFormulario& def, ControleDoDialogoDeSenha id) {
    for (const auto& c : def.controles)
        if (c.id == id) return {c.esquerda, c.topo, c.largura, c.altura};
    throw std::out_of_range("no control");
}

// The edit's top, 19 units, gives 19 * 13 / 8 = 30.875, so 31, with the first font, and 19 * 20 /
// 8 = 47.5, so 48, with the second, which is the one that shows halves going up. The client width,
// 180 units, gives 180 * 6 / 4 = 270 and 180 * 9 / 4 = 405.
TEST(DialogoDeSenha, DisposicaoEmUnidadesDeDialogo) {
    struct Caso {
        TamanhoCaractere media;
        int largura, altura;
        Retangulo rotulo, edit, ok, cancelar;  // the label's size comes from its text
    };
    // Worked out by hand: x = units * cx / 4, y = units * cy / 8, halves rounded up.
    const Caso casos[] = {
        {.media = {6, 13}, .largura = 270, .altura = 102, .rotulo = {12, 13, 0, 0},
         .edit = {12, 31, 246, 20}, .ok = {57, 67, 75, 23}, .cancelar = {138, 67, 75, 23}},
        {.media = {9, 20}, .largura = 405, .altura = 158, .rotulo = {18, 20, 0, 0},
         .edit = {18, 48, 369, 30}, .ok = {86, 103, 113, 35}, .cancelar = {207, 103, 113, 35}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.media.largura);
        const auto def = DefDialogoDeSenha(L"Título", L"Digite:", caso.media);
        EXPECT_EQ(def.titulo, L"Título");
        EXPECT_EQ(def.borda, plataforma::Borda::Dialogo);
        EXPECT_TRUE(def.centralizado);
        EXPECT_EQ(def.larguraCliente, caso.largura);
        EXPECT_EQ(def.alturaCliente, caso.altura);
        // Only the corner is compared: the zeros in the table stand for no expected width or
        // height.
        const Retangulo rotulo = Posicao(def, Rotulo);
        EXPECT_EQ(rotulo.esquerda, caso.rotulo.esquerda);
        EXPECT_EQ(rotulo.topo, caso.rotulo.topo);
        EXPECT_EQ(Posicao(def, Senha), caso.edit);
        EXPECT_EQ(Posicao(def, Ok), caso.ok);
        EXPECT_EQ(Posicao(def, Cancelar), caso.cancelar);
    }
}

TEST(DialogoDeSenha, MostraOPromptEUmEditQueEscondeASenha) {
    Prompt p;
    SenhaEspia esperada(L"x");
    // These checks run inside Perguntar, while the dialog is on show. The script presses nothing,
    // and the question must then answer false: a dialog that nobody confirmed is a refusal.
    p.aplicacao.AoMostrarModal([&](FormularioMemoria& d) {
        EXPECT_EQ(d.Definicao().titulo, L"Confirme sua Senha");
        EXPECT_EQ(d[Rotulo].Texto(), L"Senha:");
        EXPECT_TRUE(d[Rotulo].Definicao().autoTamanho);
        auto& edit = d[Senha];
        EXPECT_EQ(edit.Definicao().caractereSenha, L'?');
        EXPECT_EQ(edit.Definicao().tamanhoMaximo, 255);
        EXPECT_TRUE(edit.Texto().empty());
        EXPECT_TRUE(edit.Focado()) << "typing goes straight into the edit";
        EXPECT_TRUE(edit.TudoSelecionado());
        EXPECT_EQ(d[Ok].Texto(), L"Ok");
        EXPECT_TRUE(d[Ok].Definicao().padrao);
        EXPECT_EQ(d[Cancelar].Texto(), L"Cancelar");
        EXPECT_TRUE(d[Cancelar].Definicao().cancelar);
        EXPECT_EQ(d.Dono(), &p.principal->Janela());
        // The owner is locked while the question is open; the next test checks that it is free
        // again afterwards.
        EXPECT_TRUE(dynamic_cast<FormularioMemoria&>(p.principal->Janela()).Bloqueado());
        // Laid out with the font measured on the headless canvas: 5 by 13 pixels.
        EXPECT_EQ(d.Definicao().larguraCliente, 225);
        // The same units as in the layout test: 180 * 5 / 4 = 225, and 63 * 13 / 8 = 102.375, so
        // 102.
        EXPECT_EQ(d.Definicao().alturaCliente, 102);
    });
    EXPECT_FALSE(p.Perguntar(esperada));
    EXPECT_EQ(p.aplicacao.execucoesModais, std::vector<std::wstring>{L"DialogoDeSenha"});
}

TEST(DialogoDeSenha, ResultadoDeCadaManeiraDeFechar) {
    using Roteiro = std::function<void(FormularioMemoria&)>;
    // Fills the edit, then closes by the given step. The closure keeps only the pointer, so the
    // text must outlive it: the rows pass literals, or longa, which is declared before the table.
    const auto digitar = [](const wchar_t* texto, Roteiro depois) {
        return [texto, depois](FormularioMemoria& d) {
            d[Senha].Texto(texto);
            depois(d);
        };
    };
    const Roteiro enter = [](FormularioMemoria& d) { d.PressionarTecla(plataforma::kTeclaEnter); };
    const Roteiro esc = [](FormularioMemoria& d) { d.PressionarTecla(plataforma::kTeclaEsc); };
    const Roteiro ok = [](FormularioMemoria& d) { d[Ok].Clicar(); };
    const Roteiro cancelar = [](FormularioMemoria& d) { d[Cancelar].Clicar(); };
    const Roteiro fechar = [](FormularioMemoria& d) { d.Fechar(); };
    // As long as the edit's tamanhoMaximo, so the longest password that fits must still be
    // accepted whole.
    const std::wstring longa(255, L'k');
    struct Caso {
        const char* situacao;
        std::wstring esperada;
        Roteiro roteiro;
        bool aceita;
        // False for Esc, Cancelar and the close box. Their rows type the right password on
        // purpose, so that the refusal can only come from the way of closing.
        bool confere;  // the typed text is compared at all
    };
    const Caso casos[] = {
        {.situacao = "Enter at once, empty expected value", .esperada = L"", .roteiro = enter,
         .aceita = true, .confere = true},
        {.situacao = "Enter at once, a password expected", .esperada = L"segredo", .roteiro = enter,
         .aceita = false, .confere = true},
        {.situacao = "the right password and Enter", .esperada = L"segredo",
         .roteiro = digitar(L"segredo", enter), .aceita = true, .confere = true},
        {.situacao = "the right password and Ok", .esperada = L"segredo",
         .roteiro = digitar(L"segredo", ok), .aceita = true, .confere = true},
        {.situacao = "letter case differs", .esperada = L"segredo",
         .roteiro = digitar(L"Segredo", ok), .aceita = false, .confere = true},
        {.situacao = "shorter", .esperada = L"segredo", .roteiro = digitar(L"segred", ok),
         .aceita = false, .confere = true},
        {.situacao = "a trailing blank is not trimmed", .esperada = L"segredo",
         .roteiro = digitar(L"segredo ", ok), .aceita = false, .confere = true},
        {.situacao = "255 characters", .esperada = longa, .roteiro = digitar(longa.c_str(), ok),
         .aceita = true, .confere = true},
        {.situacao = "outside ASCII and the ANSI code page", .esperada = L"ção€Ω",
         .roteiro = digitar(L"ção€Ω", ok), .aceita = true, .confere = true},
        {.situacao = "Esc", .esperada = L"segredo", .roteiro = digitar(L"segredo", esc),
         .aceita = false, .confere = false},
        {.situacao = "Cancelar", .esperada = L"segredo", .roteiro = digitar(L"segredo", cancelar),
         .aceita = false, .confere = false},
        {.situacao = "the close box", .esperada = L"segredo",
         .roteiro = digitar(L"segredo", fechar), .aceita = false, .confere = false},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.situacao);
        Prompt p;
        SenhaEspia esperada(caso.esperada);
        p.aplicacao.AoMostrarModal(caso.roteiro);
        EXPECT_EQ(p.Perguntar(esperada), caso.aceita);
        EXPECT_EQ(esperada.conferidas.size(), caso.confere ? 1u : 0u);
        EXPECT_THROW(p.aplicacao.FormularioDaClasse(L"DialogoDeSenha"), std::out_of_range)
            << "the dialog is destroyed once answered";
        EXPECT_FALSE(dynamic_cast<FormularioMemoria&>(p.principal->Janela()).Bloqueado());
    }
}

TEST(DialogoDeSenha, DestruidoTambemQuandoUmErroInterrompe) {
    Prompt p;
    SenhaEspia esperada(L"segredo");
    // The error is thrown from Confere while the answer is being judged and must reach Perguntar's
    // caller. No result is returned in this case, so the dialog has to be destroyed by the
    // unwinding.
    esperada.falhar = true;
    p.aplicacao.AoMostrarModal([](FormularioMemoria& d) { d[Ok].Clicar(); });
    EXPECT_THROW(p.Perguntar(esperada), std::runtime_error);
    EXPECT_THROW(p.aplicacao.FormularioDaClasse(L"DialogoDeSenha"), std::out_of_range);
}

TEST(DialogoDeSenha, ComparacaoExata) {
    // A difference in the first character, in the last, in length or only in case makes two texts
    // unequal. Two empty texts are equal, in line with the dialog's row where Enter at once is
    // accepted.
    const std::tuple<std::wstring, std::wstring, bool> casos[] = {
        {L"", L"", true},          {L"a", L"", false},       {L"", L"a", false},
        {L"abc", L"abd", false},   {L"abc", L"ab", false},   {L"Abc", L"abc", false},
        {L"ção", L"ção", true},    {L"abc", L"abc", true},
    };
    for (const auto& [a, b, iguais] : casos) {
        EXPECT_EQ(senha::IguaisEmTempoConstante(a, b), iguais)
            << testing::PrintToString(a) << " vs " << testing::PrintToString(b);
    }
}

}  // namespace
