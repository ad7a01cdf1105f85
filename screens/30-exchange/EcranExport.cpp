// The export screen: the twelve data sets of the dossier, one or all at
// once, into an output folder the user keeps.
#include "screens/30-exchange/Echanges.h"
#include "core/DroitsEnVigueur.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "platform/rtl/FichiersPartages.h"
#include "ui/foundation/Dates.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/FichiersPrives.h"
#include "ui/foundation/Icones.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Memo.h"
#include "ui/foundation/Registre.h"
#include "ui/foundation/MessagesErreur.h"
#include "ui/forms/Fiche.h"
#include "ui/forms/Tableau.h"
#include "ui/lists/Fichier.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTextCursor>
#include <QTime>

#include <algorithm>

namespace zov {

namespace {

// The settings section that Activer reads and Memoriser writes; both must use the same "Format"
// and "Dossier" keys.
const QString Section = QStringLiteral("Export");

TxCodeLibelle Element(const QString& code, const QString& libelle)
{
    TxCodeLibelle e;
    e.Code = code;
    e.Libelle = libelle;
    return e;
}

} // namespace

// Builds the path without creating the folder.
QString DossierExportParDefaut()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
        .filePath(QStringLiteral("Zov Rorade/Exports"));
}

// Holds a reference to the caller's flag, so the flag must outlive this object. PeutFermer reads
// the same flag in the export screen.
TxRunEchange::TxRunEchange(bool& enCours) : FEnCours(enCours)
{
    FEnCours = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

// Undoes the constructor on any exit from the scope, an exception included. Qt stacks override
// cursors, so one restore must answer the one set.
TxRunEchange::~TxRunEchange()
{
    QApplication::restoreOverrideCursor();
    FEnCours = false;
}

TZov_ListeDeroulante* ListeEchange(QWidget* vue, const QString& nom, const QString& titre)
{
    auto* l = new TZov_ListeDeroulante(vue);
    l->setObjectName(nom);
    l->SetTitre(titre);
    l->SetAvecVide(false);
    l->SetAvecCode(false);
    return l;
}

TZov_Memo* JournalEchange(QWidget* vue)
{
    auto* j = new TZov_Memo(vue);
    j->setObjectName(QStringLiteral("Journal"));
    j->SetTitre(Traduire("Journal"));
    j->SetLectureSeule(true);
    j->SetAvecDefilement(true);
    j->SetOrthographe(false);
    return j;
}

// Returns a reference to the one stored function so that a caller can replace it. While it is
// empty, JournaliserEchange uses the system time.
std::function<QTime()>& HorlogeJournalEchange()
{
    static std::function<QTime()> h;
    return h;
}

void JournaliserEchange(TZov_Memo* journal, const QString& texte)
{
    const QTime t = HorlogeJournalEchange() ? HorlogeJournalEchange()() : QTime::currentTime();
    const QString ligne = t.toString(QStringLiteral("hh:mm:ss")) + QStringLiteral("  ") + texte;
    // Appended as a paragraph: the log is never rewritten whole.
    TxNoteCorrigee* note = journal->Memo();
    if (note->document()->isEmpty())
        note->setPlainText(ligne);
    else
        note->append(ligne);
    // Moving the cursor to the end keeps the newest line in view.
    note->moveCursor(QTextCursor::End);
    // Repaint only: a click or a close must not land in the middle of a run.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Creates the controls and their callbacks but reads no setting: Activer fills the values the
// first time the screen is shown.
TxVueExport::TxVueExport(QWidget* parent) : TxVue(parent)
{
    SetTitre(Traduire("Export"));
    FEtiIntro = CreerEtiquette(this, TxRoleTexte::rtFaible,
                               Traduire("Les jeux entiers du dossier, écrits d'un coup dans le dossier de sortie, en Excel "
                                        "ou en CSV. Les jeux d'une période lisent les dates du haut. Chaque liste du "
                                        "logiciel s'exporte aussi d'un bouton, avec son filtre et son tri."));
    FListeFormat = ListeEchange(this, QStringLiteral("Format"), Traduire("Format"));
    // These codes are also the values written to the settings and the ones FormatChoisi compares.
    FListeFormat->Definir({Element(QStringLiteral("XLSX"), Traduire("Classeur Excel (.xlsx)")),
                           Element(QStringLiteral("CSV"), Traduire("CSV (texte, point-virgule)"))});
    // The extension in the file column depends on the format, so the grid is redrawn. FTab does
    // not exist yet at this point; the callback reads the member when it runs.
    FListeFormat->OnSelection = [this](QObject*) { FTab->Rafraichir(); };
    FDtDu = new TZov_Date(this);
    FDtDu->setObjectName(QStringLiteral("Du"));
    FDtDu->SetTitre(Traduire("Du"));
    FDtAu = new TZov_Date(this);
    FDtAu->SetDebut(FDtDu);
    FDtAu->setObjectName(QStringLiteral("Au"));
    FDtAu->SetTitre(Traduire("Au"));
    FChDossier = new TZov_Champ(this);
    FChDossier->setObjectName(QStringLiteral("Dossier"));
    FChDossier->SetTitre(Traduire("Dossier de sortie"));
    FBtDossier =
        CreerBouton(this, Traduire("Choisir…"), GlypheParcourir, TxGenreBouton::gbSecondaire, [this] { ChoisirDossier(); });
    FTab = new TZov_Tableau(this);
    FTab->setObjectName(QStringLiteral("Jeux"));
    FTab->SetLignesLibres(false);
    FTab->DefinirColonnes({ColonneTableau(QStringLiteral("JEU"), Traduire("Jeu"), 320, ceFige),
                           ColonneTableau(QStringLiteral("PERIODE"), Traduire("Période"), 100, ceFige),
                           ColonneTableau(QStringLiteral("FICHIER"), Traduire("Fichier"), 260, ceFige)});
    // The grid takes its text from Cellule, where row n is FJeux[n]; no copy of the data sets has
    // to be kept in step.
    FTab->OnLireCellule = [this](QObject*, int ligne, int colonne) { return Cellule(ligne, colonne); };
    FBtUn = CreerBouton(this, Traduire("Exporter le jeu choisi"), GlypheEnregistrer, TxGenreBouton::gbPrimaire,
                        [this] { ExporterChoisi(); });
    FBtTous =
        CreerBouton(this, Traduire("Tout exporter"), GlypheEnregistrer, TxGenreBouton::gbSecondaire, [this] { ToutExporter(); });
    FBtOuvrir =
        CreerBouton(this, Traduire("Ouvrir le dossier"), GlypheParcourir, TxGenreBouton::gbDiscret, [this] { OuvrirDossier(); });
    FJournal = JournalEchange(this);
    FJeux = JeuxExport();
    // Comes last because Disposer uses the controls created above without testing them.
    Disposer();
}

// FPrepare limits the filling to the first activation, so coming back to the screen keeps the
// dates, format and folder the user has entered.
void TxVueExport::Activer()
{
    TxVue::Activer();
    if (FPrepare)
        return;
    FPrepare = true;
    FTab->SetNbLignes(int(FJeux.size()));
    // A stored format that is no code shows as the workbook, the one it writes.
    const QString format = TxConnexion::LireReglage(Section, QStringLiteral("Format"), QStringLiteral("XLSX"));
    // Trimming and upper-casing let " csv " find its code; a value such as "PDF" matches nothing
    // and falls back to XLSX.
    if (!FListeFormat->ChoisirCode(Rogner(format).toUpper()))
        FListeFormat->ChoisirCode(QStringLiteral("XLSX"));
    // From 1 January of the current year to today: on 14 March 2025 the fields show 01/01/2025 and
    // 14/03/2025.
    const QDate aujourdhui = JourCourant();
    FDtDu->SetTexte(QDate(aujourdhui.year(), 1, 1).toString(QStringLiteral("dd/MM/yyyy")));
    FDtAu->SetTexte(aujourdhui.toString(QStringLiteral("dd/MM/yyyy")));
    FChDossier->SetTexte(TxConnexion::LireReglage(Section, QStringLiteral("Dossier"), DossierExportParDefaut()));
    FTab->Rafraichir();
}

// The file column joins the base name of the set and the extension of the chosen format. A row or
// column out of range gives an empty text.
QString TxVueExport::Cellule(int ligne, int colonne) const
{
    if (ligne < 0 || ligne >= FJeux.size())
        return {};
    const TxJeuExport& j = FJeux[ligne];
    switch (colonne) {
    case 0: return j.Libelle;
    case 1: return j.AvecPeriode ? Traduire("oui") : QString();
    case 2: return j.Fichier + TxExportListe::Extension(FormatChoisi());
    default: return {};
    }
}

// Any value other than CSV, an empty one included, means the workbook.
TxFormatExport TxVueExport::FormatChoisi() const
{
    return FListeFormat->Valeur().compare(QLatin1String("CSV"), Qt::CaseInsensitive) == 0 ? feCsv : feXlsx;
}

// A blank field means the default folder. Exporting, storing and opening all go through here, so
// they agree on the folder.
QString TxVueExport::DossierEffectif() const
{
    const QString d = Rogner(FChDossier->Texte());
    return d.isEmpty() ? DossierExportParDefaut() : d;
}

// Both dates are filled when it returns true. After false they may be partly set and must not be
// used.
bool TxVueExport::PeriodeLue(DateHeure& du, DateHeure& au) const
{
    // A date that does not read is refused under its field first.
    for (TZov_Date* d : {FDtDu, FDtAu})
        if (!d->SaisieCorrecte()) {
            MontrerRefusChamp(d);
            return false;
        }
    // An empty date is no period: the start of time would end up in the file names.
    const QString tDu = Rogner(FDtDu->Texte()), tAu = Rogner(FDtAu->Texte());
    // The order matters: the comparison comes last, once both calls to Interpreter have filled the
    // dates. Equal dates pass, giving a period of one day.
    if (tDu.isEmpty() || tAu.isEmpty() || !TZov_Date::Interpreter(tDu, du) || !TZov_Date::Interpreter(tAu, au)
        || au < du) {
        Alerter(TraduirePhrase("Dites la période : du … au …, la fin après le début."));
        // The keyboard back on the date to mend: the empty one, else the end.
        (tDu.isEmpty() ? FDtDu : FDtAu)->Focaliser();
        return false;
    }
    return true;
}

// Called once the checks of an export have passed, so a refused attempt stores nothing. A blank
// folder field is stored as the default path.
void TxVueExport::Memoriser()
{
    // Written only when changed: each write rewrites the settings file.
    const auto ecrire = [](const QString& cle, const QString& valeur) {
        if (TxConnexion::LireReglage(Section, cle) != valeur)
            TxConnexion::EcrireReglage(Section, cle, valeur);
    };
    ecrire(QStringLiteral("Dossier"), DossierEffectif());
    ecrire(QStringLiteral("Format"), FormatChoisi() == feCsv ? QStringLiteral("CSV") : QStringLiteral("XLSX"));
}

// Must be called in pairs around a run, because nothing else turns these four buttons back on.
void TxVueExport::Occuper(bool occupe)
{
    for (TZov_Bouton* b : {FBtUn, FBtTous, FBtOuvrir, FBtDossier})
        b->setEnabled(!occupe);
}

// Reports a failure in the log instead of letting it out, so ToutExporter goes on with the next
// set and the callers always reach Occuper(false) after a standard exception.
void TxVueExport::ExporterUn(const TxJeuExport& jeu, DateHeure du, DateHeure au)
{
    try {
        int n = 0;
        // Each file leaves with what the dossier lets this account do now.
        ExigerDroitEnVigueur(QStringLiteral("ADMIN.EXPORT"), dExporter);
        // n receives the number of lines written, which then selects the singular or plural of the
        // log message.
        const QString fichier = ExporterJeu(jeu, FormatChoisi(), DossierEffectif(), du, au, n);
        JournaliserEchange(FJournal,
                           Format(TraduirePluriel(QStringLiteral("%s : %d ligne dans %s"), QStringLiteral("%s : %d lignes dans %s"), n),
                                  {jeu.Libelle, n, QFileInfo(fichier).fileName()}));
    } catch (const std::exception& e) {
        JournaliserEchange(FJournal, Format(Traduire("%s : échec, %s"), {jeu.Libelle, TexteException(e)}));
    }
}

// The checks run from the cheapest to the one that needs the user: run in progress, chosen row,
// right, then period. Settings and files are untouched until they have all passed.
void TxVueExport::ExporterChoisi()
{
    if (FEnCours)
        return;
    const int ligne = FTab->LigneCourante();
    if (ligne < 0 || ligne >= FJeux.size()) {
        Informer(TraduirePhrase("Choisissez d'abord un jeu dans le tableau."));
        return;
    }
    if (!ExigerDroit(QStringLiteral("ADMIN.EXPORT"), dExporter))
        return;
    // A reference is enough: FJeux is filled in the constructor and not changed afterwards.
    const TxJeuExport& jeu = FJeux[ligne];
    DateHeure du, au;
    // A set without a period skips the date check, so empty or wrong dates do not block it; du and
    // au then go on with their initial value.
    if (jeu.AvecPeriode && !PeriodeLue(du, au))
        return;
    Memoriser();
    // Declared before the work so that the flag and the wait cursor last until the function ends,
    // after the buttons are back.
    TxRunEchange run(FEnCours);
    Occuper(true);
    ExporterUn(jeu, du, au);
    Occuper(false);
}

// The period is read once and serves the whole loop, so it is required here even though some sets
// may not use it.
void TxVueExport::ToutExporter()
{
    if (FEnCours || !ExigerDroit(QStringLiteral("ADMIN.EXPORT"), dExporter))
        return;
    DateHeure du, au;
    if (!PeriodeLue(du, au))
        return;
    Memoriser();
    TxRunEchange run(FEnCours);
    Occuper(true);
    JournaliserEchange(FJournal, Format(Traduire("Tout exporter vers %s…"), {DossierEffectif()}));
    for (const TxJeuExport& jeu : FJeux)
        ExporterUn(jeu, du, au);
    // Marks the end of the loop, not success: a set that failed has its own line above.
    JournaliserEchange(FJournal, Traduire("Terminé."));
    Occuper(false);
}

// The folder is created first so that the dialog has an existing place to start from. The choice
// just fills the field; it is stored by the next export.
void TxVueExport::ChoisirDossier()
{
    const QString d = DossierEffectif();
    QString raison;
    CreerDossierPartage(d, raison);
    QString choisi;
    if (DemanderDossier(this, Traduire("Le dossier de sortie"), d, choisi) && !choisi.isEmpty())
        FChDossier->SetTexte(choisi);
}

// Creates the folder beforehand, since it may not exist before a first export.
void TxVueExport::OuvrirDossier()
{
    const QString d = DossierEffectif();
    QString raison;
    CreerDossierPartage(d, raison);
    OuvrirAvecLeBureau(d);
}

// Places the controls from the current size, from top to bottom, with y carrying the next free
// position. Lengths go through Echelle; the max calls keep a small window from producing negative
// sizes.
void TxVueExport::Disposer()
{
    const int m = Echelle(16);
    const int w = width() - 2 * m;
    FEtiIntro->setGeometry(m, Echelle(12), std::max(w, 0), Echelle(54));
    int y = Echelle(72);
    const int h72 = Echelle(72);
    FListeFormat->setGeometry(m, y, Echelle(220), h72);
    FDtDu->setGeometry(m + Echelle(236), y, Echelle(130), h72);
    FDtAu->setGeometry(m + Echelle(376), y, Echelle(130), h72);
    // With Echelle returning its argument and a width of 1032, w is 1000 and the field takes 1000
    // - 522 - 130 = 348, from 538 to 886. The button starts at 896, which leaves a gap of 10.
    FChDossier->setGeometry(m + Echelle(522), y, std::max(Echelle(160), w - Echelle(522) - Echelle(130)), h72);
    // Level with the folder field's input box, under its caption.
    FBtDossier->setGeometry(width() - m - Echelle(120), y + Echelle(22), Echelle(120), Echelle(32));
    y += Echelle(84);
    // The grid takes about half of the remaining height, and the log gets what is left under the
    // buttons. With a height of 700 and no scaling, the grid gets (700 - 156 - 16) / 2 - 30 = 234
    // and the log 244.
    const int ht = std::max(Echelle(140), (height() - y - m) / 2 - Echelle(30));
    FTab->setGeometry(m, y, std::max(w, 0), ht);
    y += ht + Echelle(8);
    FBtUn->setGeometry(m, y, Echelle(200), Echelle(34));
    FBtTous->setGeometry(m + Echelle(210), y, Echelle(160), Echelle(34));
    FBtOuvrir->setGeometry(m + Echelle(380), y, Echelle(170), Echelle(34));
    y += Echelle(42);
    FJournal->setGeometry(m, y, std::max(w, 0), std::max(Echelle(80), height() - y - m));
}

void TxVueExport::resizeEvent(QResizeEvent* e)
{
    TxVue::resizeEvent(e);
    Disposer();
}

} // namespace zov
