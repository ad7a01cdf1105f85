/*
 * Drives the maintenance view: its buttons run work on the open dossier and write the outcome into
 * the journal at the bottom. Two flags tie the methods together: FOccupe, set by Occuper while
 * work runs, and FAMettre, set by PoserNiveau when an upgrade is on offer. AfficherNiveau reads
 * the levels and ends in PoserNiveau, while the upkeep clicks, apart from the informations, pass
 * their work to Entretenir. The work runs inside the click itself, so the window repaints
 * meanwhile only where something lets events through, as LaisserPeindre does.
 */
#include "screens/31-maintenance/Maintenance.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/Types.h"
#include "maintenance/EcransAdministration.h"
#include "maintenance/Entretien.h"
#include "maintenance/MiseANiveau.h"
#include "maintenance/Sauvegardes.h"
#include "platform/fb/Borne.h"
#include "screens/31-maintenance/Archivage.h"
#include "screens/31-maintenance/MiseAJour.h"
#include "screens/31-maintenance/Sauvegarde.h"
#include "screens/31-maintenance/Signalement.h"
#include "screens/31-maintenance/ControlesAdministration.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Icones.h"
#include "ui/foundation/Memo.h"
#include "ui/foundation/MessagesErreur.h"
#include "ui/foundation/Registre.h"

#include <QApplication>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTime>

namespace zov {

namespace {

// The same key the installer registers this view under; ClicMettre checks the modify right against
// it.
const QString ClePage = QStringLiteral("ADMIN.MAINTENANCE");
const QString Retrait = QStringLiteral("    ");

} // namespace

// Returned by reference so that a caller can assign a clock of its own. While the function is
// empty, LigneJournalAdministration falls back on the system time. The static sits inside the
// function, so it is built at first use, whatever the order of initialisation between files.
std::function<QTime()>& HorlogeJournalAdministration()
{
    static std::function<QTime()> h;
    return h;
}

// At five past two and nine seconds, "Balayage terminé." becomes "14:05:09  Balayage terminé.",
// with two spaces after the time.
QString LigneJournalAdministration(const QString& texte)
{
    const QTime t = HorlogeJournalAdministration() ? HorlogeJournalAdministration()() : QTime::currentTime();
    return t.toString(QStringLiteral("hh:mm:ss")) + QStringLiteral("  ") + texte;
}

// Clicks and keys are not lost: they stay queued until events are next processed without this
// flag. Timers and posted events do run here, so a caller must be ready for other code of the
// program to run before this returns.
void LaisserPeindre() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

TxVueMaintenance::TxVueMaintenance(QWidget* parent) : TxVue(parent)
{
    SetTitre(Traduire("Maintenance de la base"));
    Construire();
}

// The level label starts empty and is filled by Activer. FJournal is created last on purpose:
// Placer takes a non-null journal as the sign that the other controls exist.
void TxVueMaintenance::Construire()
{
    FEtiIntro = CreerEtiquette(this, TxRoleTexte::rtFaible,
                          Traduire("Le dossier ouvert et sa base. Chaque version du logiciel peut demander des scripts à la "
                                   "base : « Vérifier le niveau » dit ce qui manque, « Mettre à niveau » sauvegarde le dossier "
                                   "puis les applique. Fermez les autres écrans avant."));
    FEtiNiveau = CreerEtiquette(this, TxRoleTexte::rtTitre, QString());
    FBtNiveau = CreerBouton(this, Traduire("Vérifier le niveau"), GlypheActualiser, TxGenreBouton::gbSecondaire, [this] { ClicNiveau(); });
    FBtMettre = CreerBouton(this, Traduire("Mettre à niveau (sauvegarde d'abord)"), GlypheCoche, TxGenreBouton::gbPrimaire,
                       [this] { ClicMettre(); });
    FEtiEntretien = CreerEtiquette(this, TxRoleTexte::rtFaible, TexteEntretien());
    FBtSauver = CreerBouton(this, Traduire("Sauvegarder maintenant"), GlypheEnregistrer, TxGenreBouton::gbSecondaire, [this] { ClicSauver(); });
    FBtBalayer = CreerBouton(this, Traduire("Balayage"), GlypheActualiser, TxGenreBouton::gbDiscret, [this] { ClicBalayer(); });
    FBtVerifier = CreerBouton(this, Traduire("Vérifier la base"), GlypheCoche, TxGenreBouton::gbDiscret, [this] { ClicVerifier(); });
    FBtStats = CreerBouton(this, Traduire("Statistiques des index"), GlypheListe, TxGenreBouton::gbDiscret, [this] { ClicStats(); });
    FBtInfos = CreerBouton(this, Traduire("Informations"), GlypheInfo, TxGenreBouton::gbDiscret, [this] { ClicInfos(); });
    FJournal = JournalAdministration(this);
}

// The level is read again at each activation, since the dossier may have changed while another
// view was in front.
void TxVueMaintenance::Activer()
{
    TxVue::Activer();
    AfficherNiveau();
}

QStringList TxVueMaintenance::LignesJournal() const { return LignesDuJournal(FJournal); }

void TxVueMaintenance::Ajouter(const QString& ligne) { AjouterAuJournal(FJournal, ligne); }

void TxVueMaintenance::Noter(const QString& texte) { NoterAuJournal(FJournal, texte); }

// On release, the upgrade button takes its state from FAMettre rather than from the end of the
// work, so a dossier already at level does not get it back enabled. This must stay after the
// common call, which also handles that button.
void TxVueMaintenance::Occuper(bool oui)
{
    FOccupe = oui;
    OccuperAdministration(oui, {FBtNiveau, FBtMettre, FBtSauver, FBtBalayer, FBtVerifier, FBtStats, FBtInfos});
    if (!oui)
        FBtMettre->setEnabled(FAMettre);
}

QString TxVueMaintenance::TexteEntretien()
{
    // The engine that does the upkeep: the program's own for a dossier it
    // opens embedded, else the server.
    bool embarque = false;
    // An empty host means the embedded engine. If the service cannot be prepared, embarque stays
    // false and the server wording is shown: a label must not keep the screen from opening.
    try {
        embarque = TxEntretien::PreparerService(TxMiseANiveau::DossierCourant()).Hote.isEmpty();
    } catch (const std::exception&) {
    }
    return embarque ? Traduire("L'entretien passe par le moteur Firebird embarqué du programme, comme la sauvegarde. Le "
                               "balayage libère la place des enregistrements effacés ; la vérification lit toute la base et "
                               "signale ce qui serait abîmé, sans rien réparer ; les statistiques aident le moteur à choisir "
                               "ses index.")
                    : Traduire("L'entretien passe par le serveur Firebird lui-même, comme la sauvegarde. Le balayage "
                               "libère la place des enregistrements effacés ; la vérification lit toute la base et "
                               "signale ce qui serait abîmé, sans rien réparer ; les statistiques aident le moteur à "
                               "choisir ses index.");
}

void TxVueMaintenance::PoserNiveau(bool aMettre)
{
    // At level the check is the main action; the upgrade waits for scripts.
    FAMettre = aMettre;
    // Both conditions count: a level read during work must not free the button. The wish is kept
    // in FAMettre, and Occuper(false) applies it later.
    FBtMettre->setEnabled(aMettre && !FOccupe);
    FBtMettre->SetGenre(aMettre ? TxGenreBouton::gbPrimaire : TxGenreBouton::gbSecondaire);
    FBtNiveau->SetGenre(aMettre ? TxGenreBouton::gbSecondaire : TxGenreBouton::gbPrimaire);
}

// Ends in one of three states: no scripts beside the program, so no upgrade is offered; a failed
// read, whose reason takes the place of the level; or the level line, with the upgrade offered if
// something is missing.
void TxVueMaintenance::AfficherNiveau()
{
    if (!TxMiseANiveau::ScriptsPresents()) {
        FEtiNiveau->SetTexte(Traduire("Les scripts de mise à niveau ne sont pas avec le logiciel : rien à vérifier."));
        PoserNiveau(false);
        return;
    }
    QVector<TxEtapeMiseANiveau> manquantes;
    QString code;
    int32_t dossier = 0, scripts = 0;
    // All four reads come before the label is touched, so a failure halfway never shows a level
    // made of partial values. The level is then unknown, and the upgrade stays on offer.
    try {
        manquantes = TxMiseANiveau::EtapesManquantes();
        code = TxMiseANiveau::DossierCourant().Code;
        dossier = TxMiseANiveau::NiveauDossier();
        scripts = TxMiseANiveau::NiveauScripts();
    } catch (const std::exception& e) {
        FEtiNiveau->SetTexte(TexteException(e));
        PoserNiveau(true);
        return;
    }
    FEtiNiveau->SetTexte(LigneNiveauDossier(code, manquantes, dossier, scripts));
    FEtiEntretien->SetTexte(TexteEntretien());
    // Either sign is enough. With no step missing but a dossier at 13 and scripts at 14, the
    // upgrade is still offered; at 14 and 14 with no step missing, it is not.
    PoserNiveau(!manquantes.isEmpty() || dossier < scripts);
}

void TxVueMaintenance::ClicNiveau()
{
    AfficherNiveau();
    Noter(FEtiNiveau->Texte());
}

// The right is checked before the question, so a user without it is never asked to confirm. Unlike
// the upkeep buttons, a failure here opens a box as well as a journal line, and the level is read
// again on both outcomes.
void TxVueMaintenance::ClicMettre()
{
    if (!ExigerDroit(ClePage, dModifier))
        return;
    if (!Confirmer(TraduirePhrase("Mettre le dossier au niveau de cette version ? Une sauvegarde est faite d'abord. Fermez les autres "
                            "écrans : un script qui change une table ouverte ailleurs serait refusé."), {}, TxGenreBouton::gbPrimaire))
        return;
    Occuper(true);
    try {
        const int32_t n = TxMiseANiveau::MettreANiveau(true, [this](const QString& l) { Noter(l); });
        Noter(Denombrer(n, QStringLiteral("Terminé : %d script manquant appliqué."),
                        QStringLiteral("Terminé : %d scripts manquants appliqués.")));
    } catch (const std::exception& e) {
        Noter(PhraseAvecRaison(Traduire("Échec"), TexteException(e)));
        Occuper(false);
        MontrerException(e, {}, EchecDe(Traduire("La mise à niveau"), TxObjet::Le(Traduire("dossier"))));
        AfficherNiveau();
        return;
    }
    Occuper(false);
    AfficherNiveau();
}

// An exception from travail becomes a journal line and goes no further, so the view is released
// after a failure too. Only std::exception is caught: travail must throw nothing else, or FOccupe
// would stay set and PeutFermer would keep refusing.
void TxVueMaintenance::Entretenir(const QString& premiere, const std::function<void()>& travail)
{
    Occuper(true);
    if (!premiere.isEmpty())
        Noter(premiere);
    try {
        travail();
    } catch (const std::exception& e) {
        Noter(PhraseAvecRaison(Traduire("Échec"), TexteException(e)));
    }
    Occuper(false);
}

void TxVueMaintenance::ClicSauver()
{
    Entretenir(Traduire("Sauvegarde du dossier…"), [this] {
        // The dossier is looked up inside the work, so a failure to find it is journaled like a
        // failed backup.
        const QString fichier = TxSauvegardes::Sauvegarder(TxMiseANiveau::DossierCourant());
        Noter(Format(Traduire("Sauvegarde faite : %s"), {fichier}));
    });
}

void TxVueMaintenance::ClicBalayer()
{
    Entretenir(Traduire("Balayage de la base…"), [this] {
        TxEntretien::Balayer(TxMiseANiveau::DossierCourant());
        Noter(Traduire("Balayage terminé."));
    });
}

void TxVueMaintenance::ClicVerifier()
{
    Entretenir(Traduire("Vérification de la base…"), [this] {
        const QString rapport = TxEntretien::Verifier(TxMiseANiveau::DossierCourant());
        QStringList lignes;
        // Accepts both line endings and drops blank lines: "a\r\n\r\n b" gives "a" and "b". A
        // report made only of blank lines therefore counts as nothing to report.
        for (const QString& l : rapport.split(QRegularExpression(QStringLiteral("\r?\n"))))
            if (!Rogner(l).isEmpty())
                lignes << Rogner(l);
        if (lignes.isEmpty()) {
            Noter(Traduire("Vérification terminée : rien à signaler."));
            // Leaves the lambda only; Entretenir still goes on to release the view.
            return;
        }
        Noter(Traduire("Vérification terminée, le serveur dit :"));
        for (const QString& l : lignes)
            Ajouter(Retrait + l);
    });
}

void TxVueMaintenance::ClicStats()
{
    // The empty first line makes Entretenir write no opening line.
    Entretenir(QString(), [this] {
        // Each index is read whole on a large dossier: the administration's
        // own work, not under the bound of the windows.
        const fb::SansBorne longue;
        const int32_t n = TxEntretien::Statistiques();
        Noter(Format(Traduire("Statistiques recalculées sur %d index."), {n}));
    });
}

// Done without the busy state. The list is fetched whole before the first line is written, so a
// failure leaves just its reason in the journal.
void TxVueMaintenance::ClicInfos()
{
    QVector<TxCodeLibelle> infos;
    try {
        infos = TxEntretien::Informations(TxMiseANiveau::DossierCourant());
    } catch (const std::exception& e) {
        Noter(PhraseAvecRaison(Traduire("Échec"), TexteException(e)));
        return;
    }
    for (const TxCodeLibelle& i : infos)
        Ajouter(Retrait + i.Code + QStringLiteral(" : ") + i.Libelle);
}

void TxVueMaintenance::resizeEvent(QResizeEvent* e)
{
    TxVue::resizeEvent(e);
    Placer();
}

// A resize may come before Construire has finished, hence the test. At a scale of one, the upkeep
// buttons start at 16, 236, 416, 586 and 796, ten pixels apart, and the row ends at 946.
void TxVueMaintenance::Placer()
{
    if (!FJournal)
        return;
    const int w = width() - Echelle(32), m = Echelle(16), h = Echelle(34);
    FEtiIntro->setGeometry(m, Echelle(12), w, Echelle(54));
    FEtiNiveau->setGeometry(m, Echelle(72), w, Echelle(24));
    FBtNiveau->setGeometry(m, Echelle(102), Echelle(190), h);
    FBtMettre->setGeometry(Echelle(216), Echelle(102), Echelle(300), h);
    FEtiEntretien->setGeometry(m, Echelle(158), w, Echelle(54));
    FBtSauver->setGeometry(m, Echelle(218), Echelle(210), h);
    FBtBalayer->setGeometry(Echelle(236), Echelle(218), Echelle(170), h);
    FBtVerifier->setGeometry(Echelle(416), Echelle(218), Echelle(160), h);
    FBtStats->setGeometry(Echelle(586), Echelle(218), Echelle(200), h);
    FBtInfos->setGeometry(Echelle(796), Echelle(218), Echelle(150), h);
    const int haut = Echelle(268);
    // The journal takes the height that is left: 600 gives 600 - 268 - 16 = 316. At 300 only 16
    // would remain, so the floor of 120 applies and the journal runs past the bottom edge.
    FJournal->setGeometry(m, haut, w, std::max(height() - haut - m, Echelle(120)));
}

} // namespace zov
