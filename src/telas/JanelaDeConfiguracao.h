// The configuration window, the only editor of config.txt. It shows the two folders, the two
// switches, one selector per selectable module and the caption fields, loads the file when
// shown and writes it back whole from either of its two buttons.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config/Catalogo.h"
#include "config/Politicas.h"
#include "platform/Janelas.h"
#include "platform/Servicos.h"

// Message texts of the configuration window.
inline constexpr wchar_t kMsgInformePastas[] = L"Informe o caminho do servidor e o caminho local.";
inline constexpr wchar_t kTituloMsgConfig[] = L"Tessel";
// Added to the caption of a setting that a Group Policy holds (before its colon, if any).
inline constexpr wchar_t kNotaDePolitica[] = L" (política de grupo)";

// The configuration window's controls, in the order of its table.
enum class ControleDaConfiguracao {
    Fundo,  // the group box that fills the window and holds the rest
    RotuloPastaLocal, PastaLocal, EscolherPastaLocal,
    RotuloPastaServidor, PastaServidor, EscolherPastaServidor,
    Sistemas,       // the group of module selectors
    TarvoOuBemtel,  // the group of the three radio buttons
    Tarvo, Bemtel, Nenhum,
    Olvar, Fidrix, Carmex, Lumar, Sendaria, Zelnor, Rotvel, Hevrin, Quimbo, Ervalo,
    RotuloTarvo, LegendaTarvo, RotuloHevrin, LegendaHevrin, RotuloOlvar, LegendaOlvar,
    RotuloZelnor, LegendaZelnor, RotuloQuimbo, LegendaQuimbo,
    Gravar, Sair, ConexaoRemota, RoteadorRest,
};

// A selectable module's controls in the configuration window.
struct CamposDoModulo {
    ControleDaConfiguracao seletor;                 // its check box or radio button
    std::optional<ControleDaConfiguracao> legenda;  // its caption field, where it has one
};
// Where the window shows a catalogue row; none for a row that it does not offer (those are
// written by hand only).
std::optional<CamposDoModulo> CamposNaJanela(const config::ModuloDoCatalogo& modulo);

// The configuration window's control table.
plataforma::DefFormulario DefJanelaDeConfiguracao();
// What the two folder pickers show ("..." beside each folder field).
plataforma::DialogoAbrir DialogoDeEscolhaDePasta();

class JanelaDeConfiguracao {
public:
    // Builds the window, hidden, over its owner (the launcher window), its handlers bound.
    JanelaDeConfiguracao(plataforma::Aplicacao& aplicacao, const plataforma::Servicos& sistema,
                         plataforma::Formulario* dono);
    ~JanelaDeConfiguracao();
    JanelaDeConfiguracao(const JanelaDeConfiguracao&) = delete;
    JanelaDeConfiguracao& operator=(const JanelaDeConfiguracao&) = delete;

    // Shows the window modally; showing it loads config.txt. Returns once a save, or leaving
    // without saving after a failed save, has closed it (its modal result, 0). Errors of
    // loading and saving are shown inside the run and never end it.
    int MostrarModal();
    plataforma::Formulario& Janela() { return *form_; }

    // Each time the window is shown: fills the fields from config.txt, then shows the settings
    // that Group Policy holds with their policy values, greyed, their captions saying so; and
    // tells which policy values were ignored.
    void AoMostrar();
    // "Gravar": save and close. Refuses (and stays open) while a folder field is empty or
    // holds characters the ANSI code page cannot store; the lines of the settings a policy
    // holds are written as config.txt had them (empty when it had none). A failed write throws
    // plataforma::ErroES and leaves the window open with everything typed.
    void Gravar();
    // "Sair": saves and closes as "Gravar" does. Once a save has failed, a save that fails
    // again asks instead whether to leave without saving, so a config.txt that cannot be
    // written never traps the user: "Sim" closes with the file as it was, "Não" stays.
    void Sair();
    // The "..." beside each folder field: a folder picked in the file dialog.
    void EscolherPastaLocal();
    void EscolherPastaDoServidor();

private:
    plataforma::Controle& Controle(ControleDaConfiguracao id);
    void Carregar();
    void MostrarPoliticas();
    // The window's own edits of a folder field, which a policy may hold instead.
    bool PastaDaJanela(ControleDaConfiguracao campo) const;
    // config.txt's own line, empty when it has none.
    std::wstring LinhaDoArquivo(std::size_t indice) const;
    void EscolherPasta(ControleDaConfiguracao campo);
    bool PastaGravavel(ControleDaConfiguracao campo, const wchar_t* rotulo);

    plataforma::Aplicacao& aplicacao_;
    const plataforma::Servicos& sistema_;  // outlives the window
    std::unique_ptr<plataforma::Formulario> form_;
    bool gravacaoFalhou_ = false;
    // What Group Policy holds, and config.txt's lines as read, kept for those settings.
    config::AjustesEfetivos politicas_;
    std::vector<std::wstring> linhasDoArquivo_;
};
