/*
 * Runs a SELECT typed by the user and shows its result in the common list grid. Executer checks
 * the text, has its columns described, settles on an integer key column, switches the list's
 * source to the query and reads the keys in LireClesSurveillees, whose local event loop keeps the
 * window alive. After that a timer calls Veiller, which watches the pages, sorts and totals the
 * grid asks for later. FSql, FCle and FDecrites describe the current query and are set and cleared
 * together; a stop or a passed time limit clears them through OublierRequete, which puts an empty
 * placeholder query back. The last part completes table and field names in the editor.
 */
#include "screens/29-settings/ListeAvancee.h"

#include "core/Connexion.h"
#include "core/Echecs.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/Types.h"
#include "screens/29-settings/data/Catalogue.h"
#include "data/lists/LectureFond.h"
#include "screens/29-settings/data/ListeAvancee.h"
#include "ui/foundation/Dessin.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Icones.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/MessagesErreur.h"
#include "ui/foundation/Registre.h"
#include "ui/foundation/Theme.h"
#include "ui/lists/Grille.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>

#include <algorithm>

namespace zov {

namespace {

// A valid query that returns no row, so the list has a source before anything is run. Its only
// column must bear the name in ClePlaceholder, which serves as the key.
const QString Placeholder = QStringLiteral("SELECT CAST(NULL AS INTEGER) AS LIGNE FROM RDB$DATABASE WHERE 1 = 0");
const QString ClePlaceholder = QStringLiteral("LIGNE");
const QString TitreBoite = QStringLiteral("Liste avancée");

// Hourglass for the time of one step, put back even on error.
class TxSablierListe {
public:
    // Qt stacks override cursors, so each one set needs exactly one restore. The destructor gives
    // it on every way out, exceptions included, and a copy would restore twice, which is why
    // copying is deleted.
    TxSablierListe() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TxSablierListe() { QApplication::restoreOverrideCursor(); }
    TxSablierListe(const TxSablierListe&) = delete;
    TxSablierListe& operator=(const TxSablierListe&) = delete;
};

// The first name two described columns share, case aside; empty when none.
QString NomEnDouble(const QVector<TxColonneDecrite>& colonnes)
{
    // Returns the second spelling met: for Id, NOM, ID the answer is ID.
    QStringList vus;
    for (const TxColonneDecrite& c : colonnes) {
        const QString n = c.Nom.toUpper();
        if (vus.contains(n))
            return c.Nom;
        vus << n;
    }
    return {};
}

// On Windows AltGr arrives as Ctrl+Alt. Leaving Alt out lets characters typed with AltGr reach the
// editor as text.
bool Ctrl(Qt::KeyboardModifiers m) { return (m & Qt::ControlModifier) && !(m & Qt::AltModifier); }

// What the engine said of the query, in French: an explained refusal, a
// warning that names what did not happen.
void AlerterEchecRequete(const QString& raison)
{
    // The translations of the engine's codes, and this screen's: the program's sentences.
    Alerter(PhraseAvecRaison(EchecDe(Traduire("L'exécution"), TxObjet::La(Traduire("requête"))), TxPhrase::DuProgramme(raison)),
            Traduire(TitreBoite));
}

} // namespace

TxVueListeAvancee::TxVueListeAvancee(QWidget* parent) : TxVueFichier(parent)
{
    SetTitre(Traduire("Liste avancée"));
    FMemo = new QPlainTextEdit(this);
    FMemo->setObjectName(QStringLiteral("RequeteAvancee"));
    FMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    FMemo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    FMemo->setPlainText(QStringLiteral("SELECT * FROM V_CLIENTS"));
    FMemo->setToolTip(Traduire("?  ouvre la liste des tables") + u'\n' + Traduire(".  ouvre la liste des champs de la table qui précède")
                      + u'\n' + Traduire("Ctrl+T ou Ctrl+Espace  font comme  ?") + u'\n' + Traduire("F9  exécute la requête"));
    // Sends the editor's events through eventFilter below, where completion and F9 are handled
    // before the editor sees the key.
    FMemo->installEventFilter(this);

    FLsCle = new TZov_ListeDeroulante(this);
    FLsCle->setObjectName(QStringLiteral("ColonneCle"));
    FLsCle->SetTitre(Traduire("Colonne clé"));
    FLsCle->SetMessage(Traduire("Entière, et unique par ligne"));
    FLsCle->SetAvecVide(false);
    FLsCle->SetAvecCode(false);
    // Tells a key the user picked from one merely proposed; RemplirColonnesCles keeps only the
    // former from one query to the next.
    FLsCle->OnSelection = [this](QObject*) { FCleChoisie = true; };

    FBtExecuter = new TZov_Bouton(this);
    FBtExecuter->setObjectName(QStringLiteral("Executer"));
    FBtExecuter->SetLibelle(Traduire("Exécuter  (F9)"));
    FBtExecuter->SetGenre(TxGenreBouton::gbPrimaire);
    FBtExecuter->SetGlyphe(GlypheActualiser);
    FBtExecuter->OnClick = [this](QObject*) { Executer(); };

    FBtArreter = new TZov_Bouton(this);
    FBtArreter->setObjectName(QStringLiteral("Arreter"));
    FBtArreter->SetLibelle(Traduire("Arrêter"));
    FBtArreter->SetGenre(TxGenreBouton::gbDanger);
    FBtArreter->SetGlyphe(GlypheAnnuler);
    FBtArreter->OnClick = [this](QObject*) { Arreter(); };
    // Takes the place of the run button while something is being read, so it starts hidden.
    FBtArreter->hide();

    FEtiAide = new TZov_Etiquette(this);
    FEtiAide->setObjectName(QStringLiteral("AideListeAvancee"));
    FEtiAide->SetRole(TxRoleTexte::rtFaible);
    FEtiAide->SetTexte(Traduire("?  les tables       .  les champs       F9  exécuter"));
    FEtiEtat = new TZov_Etiquette(this);
    FEtiEtat->setObjectName(QStringLiteral("EtatListeAvancee"));
    FEtiEtat->SetRole(TxRoleTexte::rtFaible);

    FCompletion = std::make_unique<TxListeCompletion>();
    // A choice made in the list may leave the focus outside the editor; it is given back so that
    // typing can go on.
    FCompletion->OnValider = [this](QObject*) {
        AccepterChoix();
        if (!FMemo->hasFocus())
            FMemo->setFocus();
    };

    // Created stopped: Executer starts it once the keys of a query are read, and Veiller stops it
    // when there is no query left.
    FVeille = new QTimer(this);
    FVeille->setInterval(50);
    connect(FVeille, &QTimer::timeout, this, [this] { Veiller(); });

    // Comes after the controls are made, because overrides such as PlacerEntete use them without
    // testing for null.
    Construire();
    Grille()->MessageVide = Traduire("Écrivez une requête SELECT puis Exécuter.");
    AfficherEtat(Traduire("SELECT seulement. Tri et filtres se posent ensuite sur la grille, comme sur les autres listes."), false);
}

// Dropped first, while the view and the editor that its OnValider handler uses still exist.
TxVueListeAvancee::~TxVueListeAvancee() { FCompletion.reset(); }

QString TxVueListeAvancee::NomSingulier() { return Traduire("ligne"); }
QString TxVueListeAvancee::NomPluriel() { return Traduire("lignes"); }
// Must agree with ChampCle: both answer with the placeholder or both with the user's query, which
// holds as long as FSql and FCle change together.
QString TxVueListeAvancee::SqlListe() { return FSql.isEmpty() ? Placeholder : FSql; }
QString TxVueListeAvancee::ChampCle() { return FCle.isEmpty() ? ClePlaceholder : FCle; }

void TxVueListeAvancee::Activer()
{
    TxVueFichier::Activer();
    if (FMemo->isVisible() && FMemo->isEnabled())
        FMemo->setFocus();
}

void TxVueListeAvancee::Rafraichir()
{
    // A reading in progress is not started again under it.
    if (FEnCours || FVeilleLit)
        return;
    // With no query there is only the placeholder to read, so the ordinary refresh is enough and
    // no watch is needed.
    if (FSql.isEmpty()) {
        TxVueFichier::Rafraichir();
        return;
    }
    // The reading runs an event loop in which this view can be destroyed. The guarded pointer
    // becomes null in that case, and no member may be touched afterwards.
    QPointer<TxVueListeAvancee> vivante(this);
    const TxFinLecture fin = LireClesSurveillees(DelaiListeAvancee());
    if (!vivante)
        return;
    // A stop and a passed limit end the same way here, with a line of status and no box.
    if (fin != TxFinLecture::flFinie) {
        OublierRequete();
        AfficherEtat(Traduire("Requête arrêtée : rien n'est affiché. Modifiez-la ou relancez-la."), true);
        return;
    }
    Grille()->Reprendre();
    Grille()->update();
}

void TxVueListeAvancee::DefinirColonnes()
{
    // The base query is the user's own text: nothing of it runs where it could write.
    Source()->DefinirLectureSeule(true);
    // Keys and pages alike may take any time: read off the main thread.
    Source()->DefinirToutEnFond(true);
    Source()->ViderColonnes();
    // Before the first query the grid still needs the key column of the placeholder.
    if (FDecrites.isEmpty()) {
        AjouterColonne(ClePlaceholder, Traduire("Ligne"), tcEntier, 90);
        return;
    }
    // The name given by the engine serves both as field name and as title, and FDecrites must
    // therefore be filled before the source is changed.
    for (const TxColonneDecrite& d : FDecrites)
        AjouterColonne(d.Nom, d.Nom, d.TypeColonne, d.Largeur);
}

void TxVueListeAvancee::DispositionStandard()
{
    // The base layout is not called: the columns differ with each query, so the key is the only
    // one that can be relied on for a sort. Rules and groupings that name columns of an earlier
    // query are cleared.
    Source()->DefinirTri({{ChampCle(), stCroissant}});
    Source()->DefinirRegroupement({});
    OptionsStandard(0);
    Disposition()->Regles().clear();
}

// Refuses whatever the key: a row here is the result of a query, not a record. False tells the
// caller that nothing was deleted.
bool TxVueListeAvancee::SupprimerCle(const QString&)
{
    Alerter(TraduirePhrase("Cette liste affiche le résultat d'une requête : il n'y a rien à supprimer ici."));
    return false;
}

void TxVueListeAvancee::PlacerEntete(const QRect& rect)
{
    const int w = rect.width();
    const int droite = Echelle(230);
    // At scale 1 and a width of 1000, 230 go to the right-hand column: l is 770, the editor is 760
    // wide and the buttons start at x + 770. The minimum of 200 keeps the editor usable in a
    // narrow window.
    const int l = std::max(Echelle(200), w - droite);
    const int x = rect.left(), y = rect.top();
    // A query reads best in the theme's fixed-width face, at the view's resolution.
    const QFont police = PolicePour(Polices().NomMono, Polices().Taille, false, PixelsParPouce(this));
    // Setting a font makes the editor lay its text out again, so it is done only when the face or
    // the size has changed.
    if (FMemo->font() != police)
        FMemo->setFont(police);
    FMemo->setGeometry(x, y, l - Echelle(10), Echelle(112));
    FLsCle->setGeometry(x + l, y, Echelle(220), Echelle(72));
    FBtExecuter->setGeometry(x + l, y + Echelle(78), Echelle(220), Echelle(Mesures().HauteurBouton));
    // Same rectangle as the run button, since only one of the two is shown at a time.
    FBtArreter->setGeometry(FBtExecuter->geometry());
    FEtiAide->setGeometry(x, y + Echelle(116), l - Echelle(10), Echelle(18));
    FEtiEtat->setGeometry(x, y + Echelle(140), w, Echelle(20));
}

void TxVueListeAvancee::AfficherEtat(const QString& texte, bool erreur)
{
    // Kept beside the text because Veiller has to put both back after a page is read.
    FEtatErreur = erreur;
    FEtiEtat->SetCouleur(erreur ? Couleurs().Danger : Couleurs().TexteFaible);
    FEtiEtat->SetTexte(texte);
}

void TxVueListeAvancee::RemplirColonnesCles(const QVector<TxColonneDecrite>& colonnes)
{
    // Read before the list is emptied, since the value is needed afterwards to see whether the new
    // query still has that column.
    const QString avant = FLsCle->Valeur();
    FLsCle->Vider();
    bool garde = false;
    for (const TxColonneDecrite& c : colonnes)
        if (c.EstEntier) {
            FLsCle->Ajouter(c.Nom, c.Nom);
            // The old key survives only if it is also an integer column of the new query, under
            // exactly the same name.
            garde = garde || c.Nom == avant;
        }
    // Only a column the user chose stays; the one proposed follows the query.
    FCleChoisie = FCleChoisie && !avant.isEmpty() && garde;
    // If the user had chosen ID_CLIENT and the new query has no such column, the flag falls and
    // the proposal is used, also for the queries that follow.
    FLsCle->SetValeur(FCleChoisie ? avant : ProposerColonneCle(colonnes));
}

void TxVueListeAvancee::Executer()
{
    // F9 can arrive again from the event loop of a reading in progress; a second run inside the
    // first is refused.
    if (FEnCours)
        return;
    FCompletion->Fermer();
    const QString texte = Rogner(FMemo->toPlainText());
    // A page or a sort still read goes with the source it reads.
    if (FVeilleLit)
        FinirVeille();
    // An empty answer means the text is accepted; otherwise it is the sentence to show, and the
    // query already on display stays as it was.
    const QString refus = VerifierRequeteAvancee(texte);
    if (!refus.isEmpty()) {
        AfficherEtat(refus, true);
        FMemo->setFocus();
        return;
    }
    QVector<TxColonneDecrite> colonnes;
    QString message;
    bool decrite = false;
    bool nomsEnDouble = false;
    {
        TxSablierListe sablier;
        // Asks for the columns before the query is listed, so a mistake in the text shows up while
        // the previous source is still in place.
        decrite = DecrireColonnes(texte, colonnes, message, &nomsEnDouble);
    }
    // A list reads its query as a derived table, where two columns of one
    // name cannot stand: say so before the engine does, less clearly.
    bool doublons = false;
    if (decrite) {
        const QString nom = NomEnDouble(colonnes);
        if (!nom.isEmpty()) {
            // Sends the duplicate through the same failure path as a query that could not be
            // described.
            decrite = false;
            doublons = true;
            message = Format(Traduire("La colonne « %s » apparaît deux fois dans le résultat."), {nom});
        }
    }
    if (!decrite) {
        QString affiche = message;
        // Two ways to learn of a duplicate: nomsEnDouble is set while the columns are described,
        // doublons comes from the test just above. Both get the explanation first and the precise
        // message after it.
        if (doublons || nomsEnDouble)
            affiche = Traduire("Deux colonnes portent le même nom. Une requête affichée en liste doit avoir des noms distincts : "
                        "donnez un alias aux colonnes en double, ou remplacez le * par la liste des colonnes voulues.")
                      + QStringLiteral("\n\n") + message;
        AfficherEtat(Traduire("La requête n'a pas abouti."), true);
        AlerterEchecRequete(affiche);
        return;
    }
    // Checked before the key list is filled, because that list takes integer columns only and
    // would be empty.
    if (std::none_of(colonnes.begin(), colonnes.end(), [](const TxColonneDecrite& c) { return c.EstEntier; })) {
        AfficherEtat(Traduire("Aucune colonne entière : pas de clé possible."), true);
        Alerter(TxPhrase::DuProgramme(Traduire("La liste a besoin d'une colonne ENTIÈRE qui identifie chaque ligne : c'est elle qui permet d'afficher "
                  "un gros volume sans tout charger.")
                    + QStringLiteral("\n\n") + Traduire("Ajoutez l'identifiant de la table à votre SELECT.")),
                Traduire(TitreBoite));
        return;
    }
    RemplirColonnesCles(colonnes);
    const QString cle = FLsCle->Valeur();
    if (cle.isEmpty()) {
        AfficherEtat(Traduire("Choisissez la colonne clé."), true);
        return;
    }
    // Set before ChangerSource because SqlListe, ChampCle and DefinirColonnes answer from these
    // three fields.
    FSql = texte;
    FCle = cle;
    FDecrites = colonnes;
    try {
        TxSablierListe sablier;
        ChangerSource(FSql, FCle);
    } catch (const std::exception& e) {
        AfficherEtat(Traduire("La requête n'a pas abouti."), true);
        MontrerException(e, Traduire(TitreBoite), EchecDe(Traduire("L'exécution"), TxObjet::La(Traduire("requête"))));
        return;
    }
    // From here on the view may vanish during the reading, so the pointer is tested after it, in
    // the error path too.
    QPointer<TxVueListeAvancee> vivante(this);
    const int delai = DelaiListeAvancee();
    TxFinLecture fin = TxFinLecture::flFinie;
    try {
        fin = LireClesSurveillees(delai);
    } catch (const std::exception& e) {
        if (!vivante)
            return;
        AfficherEtat(Traduire("La requête n'a pas abouti."), true);
        MontrerException(e, Traduire(TitreBoite), EchecDe(Traduire("L'exécution"), TxObjet::La(Traduire("requête"))));
        return;
    }
    if (!vivante)
        return;
    if (fin != TxFinLecture::flFinie) {
        // Nothing of the stopped query stays: a sort or a filter would run it again.
        OublierRequete();
        if (fin == TxFinLecture::flArretee) {
            AfficherEtat(Traduire("Requête arrêtée : rien n'est affiché. Modifiez-la ou relancez-la."), true);
        } else {
            SignalerDelai(delai);
        }
        return;
    }
    // A reading can run to its end and still have failed; the source then holds the reason and
    // nothing was thrown.
    if (!Source()->ErreurLecture().isEmpty()) {
        const QString erreur = Source()->ErreurLecture();
        AfficherEtat(Traduire("La requête n'a pas abouti."), true);
        AlerterEchecRequete(erreur);
        return;
    }
    Grille()->Reprendre();
    Grille()->update();
    // Started only now, because the keys have a watch of their own; from here on it is the pages,
    // sorts and totals that may take long.
    FVeille->start();
    // Duplicate keys do not stop the display: the list stays, with a warning that some rows will
    // be lost in it.
    const int n = Source()->NbClesDupliquees();
    if (n == 0) {
        const int lignes = Source()->NbLignes();
        // The plural follows the number of rows: 12 rows and 3 columns with the key ID give "12
        // lignes, 3 colonnes. Clé : ID."
        AfficherEtat(Format(TraduirePluriel(QStringLiteral("%0:d ligne, %1:d colonnes. Clé : %2:s."),
                                            QStringLiteral("%0:d lignes, %1:d colonnes. Clé : %2:s."), lignes),
                            {lignes, int(FDecrites.size()), FCle}),
                     false);
        return;
    }
    AfficherEtat(Format(TraduirePluriel(QStringLiteral("%d ligne partage sa clé avec une autre : l'affichage en perdra."),
                                        QStringLiteral("%d lignes partagent leur clé avec une autre : l'affichage en perdra."),
                                        n),
                        {n}),
                 true);
    Alerter(TxPhrase::DuProgramme(Format(Traduire("La colonne « %s » ne distingue pas les lignes : %d doublons."), {FCle, n}) + QStringLiteral("\n\n")
                + Traduire("Les lignes qui partagent une clé se confondent à l'affichage. Choisissez une colonne qui identifie "
                    "chaque ligne, ou ajoutez l'identifiant de la table principale à votre SELECT.")),
            Traduire(TitreBoite));
}

// While the keys are read a flag is enough, since their timer looks at it every 20 ms. During the
// later watch Veiller is called at once instead of waiting for its next tick. With no reading in
// progress the call does nothing.
void TxVueListeAvancee::Arreter()
{
    if (FEnCours) {
        FArret = true;
    } else if (FVeilleLit) {
        FArret = true;
        Veiller();
    }
}

void TxVueListeAvancee::SignalerDelai(int delai)
{
    const QString texte = Format(TraduirePluriel(QStringLiteral("La requête a dépassé %d seconde : elle a été arrêtée."),
                                                 QStringLiteral("La requête a dépassé %d secondes : elle a été arrêtée."),
                                                 delai),
                                 {delai});
    AfficherEtat(texte, true);
    Alerter(TxPhrase::DuProgramme(texte + QStringLiteral("\n\n")
                + Traduire("Restreignez-la (une condition WHERE, moins de tables jointes), ou allongez le délai dans les "
                    "réglages du poste ([ListeAvancee] DelaiSecondes).")),
            Traduire(TitreBoite));
}

void TxVueListeAvancee::FinirVeille()
{
    // Read before the button is hidden, because hiding it takes the focus away and the answer
    // would be lost.
    const bool focus = FBtArreter->hasFocus();
    FVeilleLit = false;
    FArret = false;
    // Reset so that the next reading counts as a new one and starts the clock again.
    FNumeroVeille = -1;
    FBtExecuter->setVisible(true);
    FBtArreter->setVisible(false);
    if (focus && isVisible() && FMemo->isEnabled())
        FMemo->setFocus();
}

void TxVueListeAvancee::Veiller()
{
    // The keys' own loop watches while it runs.
    if (FEnCours)
        return;
    // The query was forgotten since the last tick: the watch is closed and the timer rests until
    // Executer starts it again.
    if (FSql.isEmpty()) {
        if (FVeilleLit)
            FinirVeille();
        FVeille->stop();
        return;
    }
    TxSourceListe* s = Source();
    if (!s->ErreurPage().isEmpty()) {
        // Copied before OublierRequete, which changes the source that holds the message.
        const QString erreur = s->ErreurPage();
        FinirVeille();
        OublierRequete();
        AfficherEtat(Traduire("La requête n'a pas abouti."), true);
        AlerterEchecRequete(erreur);
        return;
    }
    const bool cles = s->LectureEnFond() || s->TotauxEnCours();
    if (!cles && !s->PageEnCours()) {
        // The reading ended by itself, so the status line gets back the text and colour it had
        // before.
        if (FVeilleLit) {
            FinirVeille();
            AfficherEtat(FEtatAvant, FErreurAvant);
        }
        return;
    }
    // First tick that finds a reading: the status is saved before MontrerLecture writes over it.
    if (!FVeilleLit) {
        FVeilleLit = true;
        FArret = false;
        FEtatAvant = FEtiEtat->Texte();
        FErreurAvant = FEtatErreur;
        FDelaiVeille = DelaiListeAvancee(); // read once: the settings file is not read every tick
    }
    MontrerLecture(true, cles ? QString() : Traduire("Lecture d'une page en cours… « Arrêter » l'interrompt."));
    // Each statement has the whole limit: a new page starts it again.
    if (s->NumeroLectureFond() != FNumeroVeille) {
        // With a limit of 30 seconds, a page that took 20 leaves the next one its full 30, because
        // the number has changed.
        FNumeroVeille = s->NumeroLectureFond();
        FChronoVeille.start();
    }
    const int delai = FDelaiVeille;
    // FinirVeille clears FArret, so the reason for ending is copied before that call.
    const bool arret = FArret;
    if (!arret && FChronoVeille.elapsed() < qint64(delai) * 1000)
        return;
    // The readers are abandoned with the source: their statements are
    // cancelled on their own attachments.
    FinirVeille();
    OublierRequete();
    if (arret)
        AfficherEtat(Traduire("Requête arrêtée : rien n'est affiché. Modifiez-la ou relancez-la."), true);
    else
        SignalerDelai(delai);
}

void TxVueListeAvancee::OublierRequete()
{
    // Cleared first: SqlListe and ChampCle then return the placeholder, and the next line switches
    // the source to it.
    FSql.clear();
    FCle.clear();
    FDecrites.clear();
    try {
        ChangerSource(SqlListe(), ChampCle());
    } catch (const std::exception&) {
        // If even the placeholder cannot be installed the source is emptied, so no row of the old
        // query stays on screen.
        Source()->Vider();
    }
    Grille()->Reprendre();
    Grille()->update();
}

// Returns how the reading ended: finished, stopped by the user or past its limit. It returns only
// when that is known, but handles events meanwhile, so a caller must check that the view still
// exists before using it.
TxVueListeAvancee::TxFinLecture TxVueListeAvancee::LireClesSurveillees(int delaiSecondes)
{
    // The keys come from a reader of their own, whatever the process-wide
    // switch (the source reads everything in the background): the text may
    // take any time, and the window keeps answering.
    Source()->RechargerEnFond(1);
    // No reader in the background means nothing to watch: the rest is read here at once, without
    // limit or stop button.
    if (!Source()->LectureEnFond()) {
        // Inside a caller's transaction the list reads on this thread.
        Source()->TerminerLecture();
        return TxFinLecture::flFinie;
    }
    QPointer<TxVueListeAvancee> vivante(this);
    FEnCours = true;
    FArret = false;
    MontrerLecture(true);
    QApplication::setOverrideCursor(Qt::BusyCursor);
    QElapsedTimer chrono;
    chrono.start();
    TxFinLecture fin = TxFinLecture::flFinie;
    QEventLoop boucle;
    QTimer tic;
    tic.setInterval(20);
    // The tests go in this order: the view gone, a stop, the limit, then the next part of the
    // reading. The local variables taken by reference live as long as the loop, since the timer is
    // stopped before the function returns.
    QObject::connect(&tic, &QTimer::timeout, &boucle, [&] {
        if (!vivante) {
            boucle.quit();
            return;
        }
        if (FArret) {
            fin = TxFinLecture::flArretee;
        } else if (chrono.elapsed() >= qint64(delaiSecondes) * 1000) {
            // The limit covers the whole reading of the keys: 30 seconds are compared as 30000 ms,
            // in 64 bits.
            fin = TxFinLecture::flDelai;
        } else if (Source()->LireSuite(0)) {
            // LireSuite answers true while there is more to read, so the loop goes on; false falls
            // through and ends it with flFinie.
            return;
        }
        boucle.quit();
    });
    tic.start();
    boucle.exec();
    tic.stop();
    // Restored before the test of the view, because the cursor belongs to the application and
    // would otherwise stay busy after the view is gone.
    QApplication::restoreOverrideCursor();
    if (!vivante)
        return TxFinLecture::flArretee;
    // The reader is abandoned: its statement is cancelled on its own attachment.
    if (fin != TxFinLecture::flFinie)
        Source()->Vider();
    FEnCours = false;
    FArret = false;
    MontrerLecture(false);
    return fin;
}

void TxVueListeAvancee::MontrerLecture(bool enCours, const QString& texte)
{
    FBtExecuter->setVisible(!enCours);
    FBtArreter->setVisible(enCours);
    if (enCours) {
        const QString t = texte.isEmpty() ? Traduire("Lecture en cours… « Arrêter » l'interrompt.") : texte;
        // Veiller comes here every 50 ms; the label is touched only when its text or its state
        // really changes.
        if (FEtiEtat->Texte() != t || FEtatErreur)
            AfficherEtat(t, false);
        return;
    }
    // The button that had the focus is gone: the query is the next thing to touch.
    if (isVisible() && FMemo->isEnabled())
        FMemo->setFocus();
}

// Read from the workstation's settings at each call. A missing value, text, 0 or a negative number
// gives 30; 45 stays 45 and 5000 is cut to 3600.
int DelaiListeAvancee()
{
    bool ok = false;
    const int n = Rogner(TxConnexion::LireReglage(QStringLiteral("ListeAvancee"), QStringLiteral("DelaiSecondes"), QStringLiteral("30")))
                      .toInt(&ok);
    return ok && n > 0 ? std::min(n, 3600) : 30;
}

// ----- Completion -------------------------------------------------------------------

void TxVueListeAvancee::OuvrirSousCurseur(const QVector<TxChoix>& choix, const QString& prefixe)
{
    // This rectangle is in the coordinates of the editor's viewport, so the viewport does the
    // mapping to the screen. The list opens one text line and a small gap below the top of the
    // cursor.
    const QRect r = FMemo->cursorRect();
    const int dessous = std::abs(FMemo->fontMetrics().height()) + Echelle(4);
    FCompletion->Ouvrir(choix, FMemo->viewport()->mapToGlobal(QPoint(r.left(), r.top() + dessous)), prefixe);
}

void TxVueListeAvancee::OuvrirTables(const QString& prefixe)
{
    QVector<TxChoix> choix;
    try {
        for (const TxObjetBase& o : TxCatalogue::Objets())
            choix << TxChoix{o.Nom, o.EstVue ? Traduire("vue") : QString()};
    } catch (const std::exception& e) {
        // Shown in the status line and not in a box, which would interrupt the typing.
        AfficherEtat(TexteException(e), true);
        return;
    }
    OuvrirSousCurseur(choix, prefixe);
}

void TxVueListeAvancee::OuvrirChamps(const QString& table)
{
    QStringList noms;
    try {
        noms = TxCatalogue::Colonnes(table);
    } catch (const std::exception& e) {
        AfficherEtat(TexteException(e), true);
        return;
    }
    // An unknown table, or one without columns, opens nothing instead of an empty list.
    if (noms.isEmpty())
        return;
    QVector<TxChoix> choix;
    for (const QString& n : noms)
        choix << TxChoix{n, QString()};
    OuvrirSousCurseur(choix, QString());
}

void TxVueListeAvancee::AccepterChoix()
{
    const QString mot = FCompletion->MotCourant();
    if (!mot.isEmpty()) {
        QTextCursor c = FMemo->textCursor();
        // The letters already typed are selected and replaced: after V_C, choosing V_CLIENTS
        // removes 3 characters and inserts the whole name. The count is held to the cursor's
        // position so the selection cannot pass the start of the text.
        const int n = int(FCompletion->Prefixe().size());
        if (n > 0)
            c.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor, std::min(n, c.position()));
        c.insertText(mot);
        FMemo->setTextCursor(c);
    }
    FCompletion->Fermer();
}

// True means the key is used up and the editor must not see it; false lets the editor type it as
// usual.
bool TxVueListeAvancee::ToucheEditeur(QKeyEvent* e)
{
    const int k = e->key();
    const Qt::KeyboardModifiers m = e->modifiers();
    if (FCompletion->Ouverte()) {
        // With the list open these keys accept the choice; with it closed they keep their ordinary
        // meaning in the editor.
        if (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Tab) {
            AccepterChoix();
            return true;
        }
        int touche = k;
        if (FCompletion->Touche(touche, m))
            return true;
    }
    if (Ctrl(m) && (k == Qt::Key_T || k == Qt::Key_Space)) {
        OuvrirTables(MotAvantCurseur(FMemo->toPlainText(), FMemo->textCursor().position()));
        return true;
    }
    if (k == Qt::Key_F9) {
        FCompletion->Fermer();
        Executer();
        return true;
    }
    const QString t = e->text();
    // Arrows and function keys carry no text, and Ctrl combinations are commands, so only single
    // typed characters go on.
    if (t.size() != 1 || Ctrl(m))
        return false;
    const QChar c = t[0];
    const QString texte = FMemo->toPlainText();
    const int pos = FMemo->textCursor().position();
    if (c == u'?') {
        // Inside a quoted literal the question mark is ordinary text; elsewhere it opens the
        // tables and is not written into the query.
        if (DansUnLitteral(texte, pos))
            return false;
        FCompletion->Fermer();
        OuvrirTables(MotAvantCurseur(texte, pos));
        return true;
    }
    if (FCompletion->Ouverte()) {
        // Any other character goes to the list and also to the editor. A dot first accepts the
        // current choice, so that the fields of that table can follow.
        if (c != u'.') {
            FCompletion->Caractere(c);
            return false;
        }
        AccepterChoix();
    }
    if (c == u'.') {
        // The dot is inserted by hand because the text that contains it is needed right away; the
        // final return then keeps the editor from typing it a second time.
        FMemo->textCursor().insertText(QStringLiteral("."));
        const QString apres = FMemo->toPlainText();
        const int p = FMemo->textCursor().position();
        // p - 1 is the position just before the dot: in SELECT V_CLIENTS. p is 17, and the word
        // that ends at 16 is V_CLIENTS. The whole text is passed too, as the prefix alone may not
        // be a table's name.
        const QString table = TableDuPrefixe(MotAvantCurseur(apres, p - 1), apres,
                                             [](const QString& nom) { return TxCatalogue::Existe(nom); });
        if (!table.isEmpty())
            OuvrirChamps(table);
        return true;
    }
    return false;
}

bool TxVueListeAvancee::eventFilter(QObject* objet, QEvent* e)
{
    if (objet == FMemo) {
        if (e->type() == QEvent::KeyPress && ToucheEditeur(static_cast<QKeyEvent*>(e)))
            return true;
        // Enter, Tab and the F keys reach the editor first.
        if (e->type() == QEvent::ShortcutOverride) {
            auto* k = static_cast<QKeyEvent*>(e);
            // Accepting a ShortcutOverride makes Qt deliver the key to the editor as a normal key
            // press instead of firing a shortcut. Escape is claimed only while the list is open,
            // so elsewhere it keeps its use in the window.
            if (k->key() == Qt::Key_F9 || (FCompletion->Ouverte() && k->key() == Qt::Key_Escape)) {
                e->accept();
                return true;
            }
        }
        if (e->type() == QEvent::FocusOut && !FMemo->hasFocus()) {
            // Closing on focus loss keeps the list from floating over other screens.
            QWidget* f = QApplication::focusWidget();
            // The focus may have moved into the completion's own window, where a choice is being
            // made; only then does the list stay open.
            if (!f || !FCompletion->EstMaFenetre(f->window()))
                FCompletion->Fermer();
        }
    }
    return TxVueFichier::eventFilter(objet, e);
}

bool TxVueListeAvancee::TraiterTouche(int& touche, Qt::KeyboardModifiers shift)
{
    // F9 runs the query wherever the focus is in the screen (the key
    // column's field too): the window's own F9 (the rail) must not take it.
    if (touche == Qt::Key_F9 && !(shift & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier))) {
        // Zeroed through the reference, so code that looks at the key after this call no longer
        // finds F9.
        touche = 0;
        FCompletion->Fermer();
        Executer();
        return true;
    }
    // Same shortcut as in the editor, for when the focus is elsewhere in the screen; with the
    // focus in the editor, ToucheEditeur handles it. The focus moves first, so the list opens
    // where the name will be inserted.
    if (!FMemo->hasFocus() && Ctrl(shift) && (touche == Qt::Key_T || touche == Qt::Key_Space)) {
        touche = 0;
        FMemo->setFocus();
        OuvrirTables(MotAvantCurseur(FMemo->toPlainText(), FMemo->textCursor().position()));
        return true;
    }
    return TxVueFichier::TraiterTouche(touche, shift);
}

} // namespace zov
