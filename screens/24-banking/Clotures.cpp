// Closures and integrity on screen: the closures listed with their archive
// under the last head that left with a transfer, the chains and their
// guards checked on demand in a background task, a yearly archive written
// to a file at once (TxFichierPartage), byte for byte the stored text, and
// a file of a transfer checked against the dossier.
#include "screens/24-banking/Clotures.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/LitteralSql.h"
#include "core/TacheFond.h"
#include "data/lists/Source.h"
#include "data/payments/ArchivesReglements.h"
#include "data/payments/Clotures.h"
#include "data/payments/EcartsArchives.h"
#include "data/payments/Reglements.h"
#include "data/payments/TetesClotures.h"
#include "maintenance/VerificationIntegrite.h"
#include "platform/rtl/Fichiers.h"
#include "platform/rtl/FichiersPartages.h"
#include "screens/24-banking/data/VerificationFichiers.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Icones.h"
#include "ui/foundation/MessagesErreur.h"
#include "ui/foundation/Theme.h"
#include "ui/lists/Grille.h"

#include <QFileInfo>

#include <algorithm>
#include <memory>

namespace zov {

// Both labels and the stop button are made before Construire, because the header methods use them
// without a null test. The check's label and button start hidden: they have a place only while
// there is a check to tell about.
TxVueClotures::TxVueClotures(QWidget* parent) : TxVueConsultation(parent)
{
    SetTitre(Traduire("Clôtures et intégrité"));
    FEtiTete = new TZov_Etiquette(this);
    FEtiTete->setObjectName(QStringLiteral("TeteClotures"));
    FEtiTete->SetRole(TxRoleTexte::rtFaible);
    FEtiTete->SetMultiligne(true);
    FEtiVerification = new TZov_Etiquette(this);
    FEtiVerification->setObjectName(QStringLiteral("EtapeVerification"));
    FEtiVerification->hide();
    FBtArreter = new TZov_Bouton(this);
    FBtArreter->setObjectName(QStringLiteral("ArreterVerification"));
    FBtArreter->SetLibelle(Traduire("Arrêter"));
    FBtArreter->SetGenre(TxGenreBouton::gbDanger);
    FBtArreter->SetGlyphe(GlypheAnnuler);
    // The button is shown and hidden by MontrerVerification alone; the click only asks for the
    // stop.
    FBtArreter->OnClick = [this](QObject*) { ArreterVerification(); };
    FBtArreter->hide();
    Construire();
}

// The check's task forgotten, the statement it runs cancelled: its end
// never reaches a view that is gone.
TxVueClotures::~TxVueClotures() { TxTacheFond::Arreter(FJetonVerification); }

// The head is read again at each activation, so a transfer or a closure made elsewhere shows on
// coming back to the view.
void TxVueClotures::Activer()
{
    TxVueConsultation::Activer();
    try {
        FEtiTete->SetTexte(TexteTete());
    } catch (const std::exception&) {
        // The list says what failed to load; the line stays empty.
        FEtiTete->SetTexte(QString());
    }
}

// Heights before scaling: 40 for the head, and 36 more, 76 in all, when the check has a line. The
// 40 must stay equal to the one PlacerEntete scales, or the two rows would overlap or drift apart.
int TxVueClotures::HauteurEntete() { return LigneVerification() ? 40 + 36 : 40; }

// The text is the state, not the widget's visibility: the line outlives the check when a stop
// leaves its message, and it can be asked for before the widget has been shown.
bool TxVueClotures::LigneVerification() const { return !FEtiVerification->Texte().isEmpty(); }

void TxVueClotures::PlacerEntete(const QRect& rect)
{
    const int tete = Echelle(40);
    // Never taller than the rectangle received, should the header get less than its 40.
    FEtiTete->setGeometry(rect.left(), rect.top(), rect.width(), std::min(tete, rect.height()));
    if (!LigneVerification())
        return;
    const int hauteur = Echelle(Mesures().HauteurBouton);
    // Centres the button in what is left under the head. At scale 1 with a header of 76 and a
    // button of 28, it sits 40 + (76 - 40 - 28) / 2 = 44 below the top.
    const int y = rect.top() + tete + (rect.height() - tete - hauteur) / 2;
    const int bouton = Echelle(110);
    // QRect::right() is the last pixel inside, hence the + 1: for a rectangle from 0 and 800 wide,
    // right() is 799 and the button starts at 690. The label then gets 800 - 110 - 12 = 678, and 0
    // rather than a negative width in a very narrow view.
    FBtArreter->setGeometry(rect.right() + 1 - bouton, y, bouton, hauteur);
    FEtiVerification->setGeometry(rect.left(), y, std::max(0, rect.width() - bouton - Echelle(12)), hauteur);
}

QString TxVueClotures::TexteTete()
{
    // Three cases, in this order: no closure at all, closures of which none has left, and a last
    // head that left. The order matters because the second text speaks of closures that exist.
    const TxTeteSortie s = TxTetesClotures::DerniereTeteSortie();
    if (s.NbClotures == 0)
        return Traduire("Aucune clôture pour l'instant : chaque clôture partira chez le comptable avec le transfert comptable qui la "
                        "suit.");
    // The count is passed for both forms although only the plural has a %d to receive it.
    if (s.IdCloture == 0)
        return Format(TraduirePluriel(QStringLiteral("Aucune clôture n'est encore partie chez le comptable : elle partira avec le "
                                                     "prochain transfert comptable, qui emporte les têtes de toutes les clôtures."),
                                      QStringLiteral("Aucune clôture n'est encore partie chez le comptable : les %d partiront avec le "
                                                     "prochain transfert comptable, qui emporte les têtes de toutes les clôtures."),
                                      s.NbClotures),
                      {s.NbClotures});
    // Gives the day alone; the time is written separately, and only for the moment the head left.
    const auto jour = [](DateHeure d) { return d.VersDate().toString(QStringLiteral("dd/MM/yyyy")); };
    QString t = Format(Traduire("Dernière tête partie chez le comptable : la clôture %s, le %s à %s, avec le transfert du %s au %s."),
                       {TxClotures::NomPeriode(s.Nature, s.Du), jour(s.PartieLe),
                        s.PartieLe.VersDateHeure().toString(QStringLiteral("HH:mm")), jour(s.TransfertDu), jour(s.TransfertAu)});
    t += u'\n' + Format(Traduire("Son empreinte : %s."), {s.Empreinte});
    // Closures made after that head are mentioned only if there are some; 0 adds nothing.
    if (s.NbEnAttente > 0)
        t += u' '
             + Format(TraduirePluriel(QStringLiteral("%d clôture plus récente partira avec le prochain transfert comptable."),
                                      QStringLiteral("%d clôtures plus récentes partiront avec le prochain transfert comptable."),
                                      s.NbEnAttente),
                      {s.NbEnAttente});
    return t;
}

QString TxVueClotures::Sql()
{
    // The translated words go into the statement as literals, so LitteralSql must quote them: a
    // translation may contain an apostrophe. A NATURE other than ANNEE reads as a month. The LEFT
    // JOIN keeps closures without an archive, with empty archive columns; an inner join would drop
    // them from the list.
    return QStringLiteral("SELECT C.ID_CLOTURE, CASE C.NATURE WHEN 'ANNEE' THEN ") + LitteralSql(Traduire("Année"))
           + QStringLiteral(" ELSE ") + LitteralSql(Traduire("Mois"))
           + QStringLiteral(" END AS NATURE, C.DU, C.AU, C.NB, C.TOTAL, C.CUMUL, C.EMPREINTE, C.CREE_LE, C.POSTE, "
                            "A.NOM_FICHIER AS ARCHIVE, A.EMPREINTE AS EMPREINTE_ARCHIVE "
                            "FROM CLOTURES_REGLEMENTS C LEFT JOIN ARCHIVES_REGLEMENTS A ON A.ID_CLOTURE = C.ID_CLOTURE");
}

void TxVueClotures::DefinirColonnes()
{
    Source()->ViderColonnes();
    AjouterColonne(QStringLiteral("NATURE"), Traduire("Clôture"), tcTexte, 90, true, true);
    AjouterColonne(QStringLiteral("DU"), Traduire("Du"), tcDate, 100);
    AjouterColonne(QStringLiteral("AU"), Traduire("Au"), tcDate, 100);
    AjouterColonne(QStringLiteral("NB"), Traduire("Règlements"), tcEntier, 100);
    AjouterColonne(QStringLiteral("TOTAL"), Traduire("Total"), tcMontant, 120);
    AjouterColonne(QStringLiteral("CUMUL"), Traduire("Cumul"), tcMontant, 130);
    AjouterColonne(QStringLiteral("ARCHIVE"), Traduire("Archive"), tcTexte, 200);
    AjouterColonne(QStringLiteral("CREE_LE"), Traduire("Close le"), tcDateHeure, 140);
    AjouterColonne(QStringLiteral("POSTE"), Traduire("Poste"), tcTexte, 120, false);
    AjouterColonne(QStringLiteral("EMPREINTE"), Traduire("Empreinte"), tcTexte, 300, false);
    AjouterColonne(QStringLiteral("EMPREINTE_ARCHIVE"), Traduire("Empreinte de l'archive"), tcTexte, 300, false);
}

void TxVueClotures::DispositionStandard()
{
    TxVueFichier::DispositionStandard();
    // Latest period first. ID_CLOTURE settles ties, which do occur: the closure of January and
    // that of its year both start on 1 January.
    Source()->DefinirTri({{QStringLiteral("DU"), stDecroissant}, {QStringLiteral("ID_CLOTURE"), stDecroissant}});
}

QString TxVueClotures::NomSingulier() { return Traduire("clôture"); }
QString TxVueClotures::NomPluriel() { return Traduire("clôtures"); }

void TxVueClotures::AjouterBoutonsActions()
{
    AjouterBouton(QStringLiteral("VERIFIER"), Traduire("Vérifier l'intégrité"), GlypheCoche, TxGenreBouton::gbPrimaire);
    AjouterBouton(QStringLiteral("ARCHIVE"), Traduire("Enregistrer l'archive…"), GlypheEnregistrer, TxGenreBouton::gbSecondaire);
    AjouterBouton(QStringLiteral("VERIFIER_FICHIER"), Traduire("Vérifier un fichier de transfert…"), GlypheDocument,
                  TxGenreBouton::gbSecondaire);
    AjouterSeparateur();
}

bool TxVueClotures::ExecuterAction(const QString& cle)
{
    // Opening a row leads to the same place as the archive button. True means the action was dealt
    // with here, even if the user then cancelled; other keys go to the base, whose answer is
    // returned.
    if (cle == QLatin1String("VERIFIER"))
        ClicVerifier();
    else if (cle == QLatin1String("ARCHIVE") || cle == QLatin1String("OUVRIR"))
        ClicArchive();
    else if (cle == QLatin1String("VERIFIER_FICHIER"))
        ClicVerifierFichier();
    else
        return TxVueFichier::ExecuterAction(cle);
    return true;
}

// Runs in the task's thread and uses no view: the steps go out through etape, and the lines and
// verdict come back through the parameter and the result.
bool TxVueClotures::Bilan(QStringList& lignes, const std::function<void(int)>& etape)
{
    const TxBilanIntegrite b = VerifierIntegrite(etape);
    lignes = b.Lignes;
    return b.Intact;
}

QString TxVueClotures::TexteEtape(int etape)
{
    // The names follow the order in which the check reports its steps. The array takes its size
    // from NbEtapesBilan: a step added there without a name here leaves a null entry and a message
    // that ends without naming the step.
    static const char* const Verifies[NbEtapesBilan] = {"la chaîne des règlements", "les clôtures et leurs totaux",
                                                        "les archives annuelles", "les gardes des règlements",
                                                        "les envois et les purges"};
    // Steps count from 1 and the array from 0: step 3 reads entry 2, "les archives annuelles". A
    // rank outside the range is brought to the nearest end, so the array is never read past its
    // bounds.
    const int i = std::clamp(etape, 1, NbEtapesBilan) - 1;
    return Format(Traduire("Vérification en cours, étape %d sur %d : %s…"),
                  {i + 1, NbEtapesBilan, Traduire(QString::fromUtf8(Verifies[i]))});
}

// Single place where the check's line, its stop button and the VERIFIER button are brought into
// agreement. Callers set or clear FJetonVerification first, then call this; an empty text removes
// the line.
void TxVueClotures::MontrerVerification(const QString& texte)
{
    const bool avant = LigneVerification();
    TZov_Bouton* verifier = Bouton(QStringLiteral("VERIFIER"));
    // The keyboard stays on the gesture: from « Vérifier » to « Arrêter »
    // while the check runs, and back once it ends.
    const bool focusVerifier = verifier && verifier->hasFocus();
    // Both focus tests come before anything is hidden or disabled, since Qt takes the focus away
    // from a widget in either state.
    const bool focusArreter = FBtArreter->hasFocus();
    FEtiVerification->SetTexte(texte);
    // The label depends on its text and the button on the running task, so after a stop the
    // message stays while the button goes.
    FEtiVerification->setVisible(LigneVerification());
    FBtArreter->setVisible(VerificationEnCours());
    if (verifier)
        verifier->setEnabled(!VerificationEnCours());
    // The header changes height only when the line appears or disappears; a new step merely
    // replaces the text and needs no new layout.
    if (avant != LigneVerification())
        Placer();
    if (focusVerifier && VerificationEnCours())
        FBtArreter->setFocus();
    else if (focusArreter && !VerificationEnCours() && verifier)
        verifier->setFocus();
}

void TxVueClotures::ClicVerifier()
{
    // One check at a time: a second would overwrite the token of the first, which could then no
    // longer be stopped.
    if (VerificationEnCours())
        return;
    // What the task hands back; its thread never touches the view.
    struct TxIssue {
        QStringList Lignes;
        bool Intact = false;
        std::exception_ptr Echec;
    };
    // Shared by the work and by its end, so the result lives as long as either needs it, even if
    // the view is destroyed while the check runs.
    auto issue = std::make_shared<TxIssue>();
    const auto travail = [issue] {
        try {
            issue->Intact = Bilan(issue->Lignes, [](int rang) { TxTacheFond::Etape(rang, NbEtapesBilan, QString()); });
        } catch (...) {
            // Kept whole instead of as text, so that FinVerification can rethrow it and show the
            // original exception; nothing escapes from the task's thread.
            issue->Echec = std::current_exception();
        }
    };
    // This function and the next one use the view, which is why the destructor has to stop the
    // task first.
    const auto etape = [this](int32_t rang, int32_t, const QString&) { MontrerVerification(TexteEtape(rang)); };
    const auto fini = [this, issue](const QString& erreur) {
        // Cleared before FinVerification, whose display asks whether a check is running and would
        // otherwise leave the stop button up.
        FJetonVerification = 0;
        // An exception caught by the work takes precedence; the task's own error text is used only
        // when there is none.
        if (!issue->Echec && !erreur.isEmpty())
            issue->Echec = std::make_exception_ptr(EZov(erreur));
        FinVerification(issue->Intact, issue->Lignes, issue->Echec);
    };
    try {
        // If the launch throws, the token keeps its former value, meaning no check, and the
        // display has not changed yet: the message is all there is to do.
        FJetonVerification = TxTacheFond::Lancer(travail, fini, etape);
    } catch (const std::exception& e) {
        MontrerException(e, {}, EchecDe(Traduire("La vérification"), TxObjet::Les(Traduire("chaînes"))));
        return;
    }
    // After the launch, because the stop button shows only once the token is set. The first step
    // is announced at once, without waiting for the task to report it.
    MontrerVerification(TexteEtape(1));
}

void TxVueClotures::ArreterVerification()
{
    if (!VerificationEnCours())
        return;
    // The end function will not run after this, so the token is cleared and the display updated
    // here.
    TxTacheFond::Arreter(FJetonVerification);
    FJetonVerification = 0;
    MontrerVerification(Traduire("Vérification arrêtée avant sa fin : « Vérifier l'intégrité » la reprend du début."));
}

void TxVueClotures::FinVerification(bool intact, QStringList lignes, const std::exception_ptr& echec)
{
    // The line goes and the buttons return before any message box opens.
    MontrerVerification(QString());
    // Tested before the verdict: a check that failed leaves Intact at its initial false, and would
    // otherwise be announced as altered data.
    if (echec) {
        try {
            std::rethrow_exception(echec);
        } catch (const std::exception& e) {
            MontrerException(e, {}, EchecDe(Traduire("La vérification"), TxObjet::Les(Traduire("chaînes"))));
        }
        return;
    }
    if (intact) {
        Informer(TxPhrase::DuProgramme(lignes.join(QStringLiteral("\n"))));
        return;
    }
    // Added only when the check ran to its end and found a difference; the lines before it say
    // where.
    lignes << Traduire("Une donnée a changé hors du logiciel : gardez une sauvegarde de ce dossier telle quelle et signalez-le "
                       "à votre revendeur avant toute nouvelle saisie.");
    Alerter(TxPhrase::DuProgramme(lignes.join(QStringLiteral("\n"))));
}

// Returns true only once the file is written. The refusals are shown here, while exceptions from
// reading the dossier are left to the caller, as ClicArchive does.
bool TxVueClotures::EnregistrerArchive(qint64 idCloture, const QString& fichier)
{
    const TxArchiveReglements a = TxArchivesReglements::DeCloture(idCloture);
    if (!a.Existant) {
        Alerter(TraduirePhrase("Cette clôture n'a pas encore d'archive."));
        return false;
    }
    const QString texte = TxArchivesReglements::Texte(a.Id);
    // The fingerprint is worked out again from the stored text before anything is written, so an
    // archive that no longer matches never reaches a file.
    if (TxArchivesReglements::Empreinte(texte) != a.Empreinte) {
        AfficherErreur(Format(Traduire("Archives : celle de %d ne redonne plus son empreinte : elle ne s'enregistre pas."),
                              {a.Annee}));
        return false;
    }
    QString raison;
    // Writes the UTF-8 bytes of the very text just checked, with no conversion of line ends or
    // added header.
    if (!EcrireFichierPartage(fichier, texte.toUtf8(), raison)) {
        AfficherErreur(Format(Traduire("L'archive n'a pas pu être écrite : %s"), {raison}));
        return false;
    }
    // The closure's fingerprint is not the archive's: the message gives both, and
    // ClicVerifierFichier later accepts either one as the kept fingerprint.
    const QString cloture =
        Rogner(Connexion().ScalaireChaine(QStringLiteral("SELECT EMPREINTE FROM CLOTURES_REGLEMENTS WHERE ID_CLOTURE = ?"),
                                          {idCloture}, QString()));
    Informer(Format(Traduire("Archive de %d enregistrée : %s\nEmpreinte de sa clôture : %s\nEmpreinte SHA-256 : %s"),
                    {a.Annee, fichier, cloture, a.Empreinte}));
    return true;
}

// True only for a file found intact. Each other outcome, from an unreadable file to a difference,
// has shown its own message before false is returned.
bool TxVueClotures::VerifierFichier(const QString& fichier, const QString& empreinteGardee)
{
    // 64 << 20 is 67,108,864 bytes, or 64 MiB. The limit bounds what is loaded into memory, and
    // goes into the message too, so the user is told the limit applied.
    constexpr qint64 Plafond = qint64(64) << 20;
    const TxLectureBornee lu = LireFichierBorne(fichier, Plafond);
    if (!lu.Lu()) {
        AfficherErreur(TxPhrase::DuProgramme(MessageLectureBornee(lu, QFileInfo(fichier).fileName(), Plafond)));
        return false;
    }
    TxVerificationFichier v;
    try {
        v = VerifierFichierTransfert(lu.Octets, QFileInfo(fichier).fileName(), empreinteGardee);
    } catch (const std::exception& e) {
        MontrerException(e, {}, EchecDe(Traduire("La vérification"), TxObjet::Le(Traduire("fichier de transfert"))));
        return false;
    }
    QStringList lignes = v.Lignes;
    if (v.Intact) {
        Informer(TxPhrase::DuProgramme(lignes.join(QStringLiteral("\n"))));
        return true;
    }
    // The advice speaks of a file that no longer agrees with the dossier, so a file of unknown
    // kind does not get it, nor does a result of a single line.
    if (v.Genre != TxGenreFichierTransfert::Inconnu && lignes.size() > 1)
        lignes << Traduire("Ce que porte ce fichier n'est plus ce que garde le dossier : gardez le fichier et une sauvegarde du "
                           "dossier tels quels, et signalez-le à votre revendeur avant toute nouvelle saisie.");
    Alerter(TxPhrase::DuProgramme(lignes.join(QStringLiteral("\n"))));
    return false;
}

void TxVueClotures::ClicVerifierFichier()
{
    QString fichier;
    if (!DemanderFichierOuvrir(this, Traduire("Vérifier un fichier de transfert"),
                               Traduire("Fichiers de transfert (*.txt;*.csv;*.DAT;*.dat)|*.txt;*.csv;*.DAT;*.dat|Tous les fichiers|*.*"),
                               fichier)
        || fichier.isEmpty())
        return;
    // An archive may also be held against its closure's fingerprint, or the
    // file's, as the garage or its accountant kept it; none checks the file
    // against the dossier only.
    QString gardee;
    // Read here only to learn the kind of file, under the same 64 MiB limit as VerifierFichier. If
    // this reading fails, the question is skipped and VerifierFichier, which reads the file again,
    // reports why. Cancelling the question gives up the whole check, whereas confirming it empty
    // goes on without a fingerprint.
    const TxLectureBornee debut = LireFichierBorne(fichier, qint64(64) << 20);
    if (debut.Lu() && GenreFichierTransfert(debut.Octets) == TxGenreFichierTransfert::Archive
        && !SaisirTexte(Traduire("Vérifier un fichier de transfert"), Traduire("Empreinte gardée (facultatif)"), gardee, 100))
        return;
    VerifierFichier(fichier, gardee);
}

void TxVueClotures::ClicArchive()
{
    // No current row gives no positive id; the user is asked to choose before the database is
    // queried.
    const qint64 id = IdCourant();
    if (id <= 0) {
        Informer(Format(Traduire("Choisissez d'abord %s."), {Traduire("la clôture d'année")}));
        return;
    }
    // The nature is read from the table because the list's NATURE column holds a translated word,
    // not the code. A closure that has gone gives an empty text, which is not ANNEE and stops here
    // too.
    if (Connexion().ScalaireChaine(QStringLiteral("SELECT NATURE FROM CLOTURES_REGLEMENTS WHERE ID_CLOTURE = ?"), {id}, QString())
        != QLatin1String("ANNEE")) {
        Informer(TraduirePhrase("Les archives sont annuelles : choisissez la clôture d'une année."));
        return;
    }
    // Read before the file dialog for two reasons: a closure without an archive is refused before
    // a path is asked for, and NomFichier is proposed as the name. EnregistrerArchive reads the
    // archive again by itself.
    TxArchiveReglements a;
    try {
        a = TxArchivesReglements::DeCloture(id);
    } catch (const std::exception& e) {
        MontrerException(e, {}, EchecDe(Traduire("La lecture"), TxObjet::L(Traduire("archive"))));
        return;
    }
    if (!a.Existant) {
        Alerter(TraduirePhrase("Cette clôture n'a pas encore d'archive."));
        return;
    }
    QString fichier;
    int index = 0;
    if (!DemanderFichierExport(this, Traduire("Enregistrer l'archive"), Traduire("Fichier CSV (*.csv)|*.csv"), a.NomFichier,
                               fichier, index)
        || fichier.isEmpty())
        return;
    // Takes the exceptions that EnregistrerArchive lets through; its result is not needed, since
    // it has already told the user how it ended.
    try {
        EnregistrerArchive(id, fichier);
    } catch (const std::exception& e) {
        MontrerException(e, {}, EchecDe(Traduire("L'enregistrement"), TxObjet::L(Traduire("archive"))));
    }
}

} // namespace zov
