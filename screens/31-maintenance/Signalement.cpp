/*
 * Builds the two incident windows, sends reports on worker threads and decides which exceptions
 * deserve a window. An exception goes through classification, logging and a repeat filter before
 * the error window opens; from there the user can reach the report window, or the send starts by
 * itself once asking is switched off. Workers hold a copy of the incident and leave the widgets
 * alone: their result is queued to the main thread, which shows it only if the window concerned is
 * still current. The current windows, the repeat state and the flag are unlocked statics, so they
 * belong to the main thread.
 */
#include "screens/31-maintenance/Signalement.h"
#include "core/Types.h"
#include "core/DossierAbime.h"
#include "core/Echecs.h"
#include "core/Session.h"
#include "maintenance/EnvoiIncidents.h"
#include "platform/rtl/JournalErreurs.h"
#include "ui/foundation/MessagesErreur.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "platform/rtl/Exception.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dialogues.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QThreadPool>

namespace zov {

namespace {

// QPointer turns null by itself when the window dies, so a late result finds no window rather than
// a dangling address.
QPointer<TxFenetreSignaler>& SignalerCourant()
{
    static QPointer<TxFenetreSignaler> f;
    return f;
}

QPointer<TxFenetreErreur>& ErreurCourante()
{
    static QPointer<TxFenetreErreur> f;
    return f;
}

// Only the last key is remembered, so the count covers consecutive errors: A, A, B, A, each raised
// after the previous window closed, opens four windows, while A, A, A opens two.
struct TxRepetitions {
    bool Ouverte = false;
    QString DerniereCle;
    int Nombre = 0;
};

TxRepetitions& Repetitions()
{
    static TxRepetitions r;
    return r;
}

// The application's end waits for it (within the posts' time-outs), so no
// result reaches a destroyed application.
QThreadPool& Pool()
{
    // Built at the first call, when qApp must already exist since it becomes the owner. Four sends
    // run at once; a fifth waits in the pool's queue.
    static QThreadPool* p = [] {
        auto* pool = new QThreadPool(qApp);
        pool->setMaxThreadCount(4);
        return pool;
    }();
    return *p;
}

} // namespace

bool& NePlusDemander()
{
    static bool n = false;
    return n;
}

void OublierErreursVues()
{
    // This also clears Ouverte, so calling it while an error window is open would let a second one
    // open above it.
    Repetitions() = TxRepetitions();
    NePlusDemander() = false;
}

void LancerEnvoiIncident(std::function<void()> travail) { Pool().start(std::move(travail)); }

// On time-out it simply returns, with workers possibly still running; the caller gets no sign of
// it.
void AttendreEnvoisIncidents(int millisecondes)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < millisecondes) {
        // The main thread must keep turning here, because the workers' results arrive as queued
        // events.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (Pool().activeThreadCount() == 0 && Pool().waitForDone(0)) {
            // A worker posts its result before it ends, so once the pool is idle one more pass
            // delivers the last results.
            QCoreApplication::processEvents();
            return;
        }
    }
}

// ----- Report window -------------------------------------------------------------

TxFenetreSignaler::TxFenetreSignaler(QWidget* proprietaire, const TxIncident& incident)
    : TxFenetreIncident(proprietaire, incident)
{
    SignalerCourant() = this;
    Construire();
}

TxFenetreSignaler::~TxFenetreSignaler()
{
    // The slot is cleared only if it still names this window; a newer one may have registered
    // since.
    if (SignalerCourant() == this)
        SignalerCourant() = nullptr;
}

TxFenetreSignaler* TxFenetreSignaler::Courante() { return SignalerCourant(); }

void TxFenetreSignaler::Construire()
{
    const TxCouleursAPropos& c = CouleursIncidents();
    int y = 18;
    NouvelleEtiquette(Traduire("Signaler au support"), 24, y, 592, 14, c.Texte, true, 1);
    y += 34;
    NouvelleEtiquette(Traduire("Voici tout ce qui sera envoyé au support de Zov Ravovuvovori. Rien ne part sans votre clic, et "
                        "rien d'autre : ni vos documents, ni vos mots de passe."),
                      24, y, 592, 10, c.Texte2, false, 2);
    y += 46;
    FRapport = AjouterZoneTexte(24, y, 592, 220, true, 12);
    FRapport->setPlainText(TexteDuRapport(FIncident));
    y += 232;
    NouvelleEtiquette(Traduire("Votre e-mail, pour recevoir une réponse (facultatif)"), 24, y, 592, 9, c.Texte3, false, 1);
    y += 20;
    FCourriel = NouveauChamp(24, y, 592);
    FCourriel->setText(FIncident.Courriel);
    y += 42;
    NouvelleEtiquette(Traduire("Ce que vous faisiez (facultatif)"), 24, y, 592, 9, c.Texte3, false, 1);
    y += 20;
    FPhrase = NouveauChamp(24, y, 592);
    FPhrase->setText(FIncident.Phrase);
    y += 44;
    // The box exists for exceptions only, so FCase stays null for the other kinds and must be
    // tested before use.
    if (FIncident.Genre == TxGenreIncident::giException) {
        FCase = new TxCaseIncident(this, Traduire("Ne plus me demander jusqu'à la fermeture du logiciel"));
        FCase->setGeometry(Px(24), Px(y), Px(592), Px(24));
        y += 32;
    }
    FEtat = NouvelleEtiquette(QString(), 24, y, 592, 9, c.Texte2, false, 2);
    y += 36;
    FEnvoyer = NouveauBouton(Traduire("Envoyer"), 324, y, 150, [this] { SurEnvoyer(); }, true);
    FFermer = NouveauBouton(Traduire("Annuler"), 486, y, 130, [this] { close(); }, false);
    // The height follows the rows really placed: y ends at 524 with the box and 492 without it,
    // giving a client height of 574 or 542.
    TailleClient(640, y + 50);
}

void TxFenetreSignaler::SurEnvoyer()
{
    // FEnvoi also makes PeutFermer refuse, so from here until MontrerResultat the window can
    // neither send again nor be closed.
    if (FEnvoi)
        return;
    FIncident.Courriel = Rogner(FCourriel->text());
    FIncident.Phrase = Rogner(FPhrase->text());
    if (FCase && FCase->Cochee())
        NePlusDemander() = true;
    FEnvoi = true;
    FEnvoyer->hide();
    FFermer->setEnabled(false);
    FEtat->setText(Traduire("Envoi au support…"));
    QPointer<TxFenetreSignaler> soi(this);
    // The worker gets its own record, taken after the two fields were read back, so the address
    // and sentence just typed leave with it.
    TxIncident copie = FIncident;
    LancerEnvoiIncident([soi, copie]() mutable {
        TxResultatEnvoi r;
        // An exception leaving a pool thread would end the program; it becomes an ordinary result
        // whose Detail holds the text.
        try {
            r = EnvoyerIncident(copie);
        } catch (const std::exception& e) {
            r = TxResultatEnvoi();
            r.Detail = TexteException(e);
        }
        // The call targets qApp, not the window, which may be gone by then. The pointer is tested
        // inside the continuation, on the main thread, where windows are destroyed.
        QMetaObject::invokeMethod(
            qApp,
            [soi, r] {
                if (soi && SignalerCourant() == soi)
                    soi->MontrerResultat(r);
            },
            Qt::QueuedConnection);
    });
}

void TxFenetreSignaler::MontrerResultat(const TxResultatEnvoi& resultat)
{
    // Lifts the close lock set by SurEnvoyer. The send button stays hidden, so one window sends
    // once, whatever the outcome, and its cancel button becomes the main « Fermer ».
    FEnvoi = false;
    FIncident.Numero = resultat.Numero;
    FEtat->setText(MessageDuResultat(resultat));
    Colorer(FEtat, resultat.Issue == TxIssueEnvoiSupport::ieEnvoye ? CouleursIncidents().Accent : CouleursIncidents().Texte2);
    FFermer->PoserTexte(Traduire("Fermer"));
    FFermer->PoserPrincipal(true);
    FFermer->setEnabled(true);
}

// ----- Error window --------------------------------------------------------------

TxFenetreErreur::TxFenetreErreur(QWidget* proprietaire, const TxIncident& incident)
    : TxFenetreIncident(proprietaire, incident)
{
    ErreurCourante() = this;
    Construire();
}

TxFenetreErreur::~TxFenetreErreur()
{
    if (ErreurCourante() == this)
        ErreurCourante() = nullptr;
}

TxFenetreErreur* TxFenetreErreur::Courante() { return ErreurCourante(); }

QList<TxBoutonIncident*> TxFenetreErreur::Boutons() const { return findChildren<TxBoutonIncident*>(); }

void TxFenetreErreur::Construire()
{
    const TxCouleursAPropos& c = CouleursIncidents();
    int y = 18;
    NouvelleEtiquette(Traduire("Une erreur imprévue s'est produite"), 24, y, 492, 14, c.Texte, true, 1);
    y += 34;
    NouvelleEtiquette(FIncident.Message, 24, y, 492, 10, c.Texte2, false, 4);
    y += 76;
    NouvelleEtiquette(Format(Traduire("%s peut continuer, mais ce qui était en cours n'a pas abouti. Signaler l'erreur aide à la "
                               "corriger : le support la reçoit avec ce qu'il faut pour la comprendre."),
                             {ConfigIncidents().Produit}),
                      24, y, 492, 9, c.Texte3, false, 3);
    y += 52;
    FEtat = NouvelleEtiquette(QString(), 24, y, 492, 9, c.Texte2, false, 2);
    y += 34;
    // The flag is read once, at construction. When set, the report button is left out and the
    // status already announces the send that MontrerErreurImprevue starts just after.
    if (NePlusDemander()) {
        FEtat->setText(Traduire("Envoi au support…"));
        NouveauBouton(Traduire("Fermer"), 386, y, 130, [this] { close(); }, true);
    } else {
        NouveauBouton(
            Traduire("Signaler au support"), 184, y, 190,
            [this] {
                const TxIncident incident = FIncident;
                // Holds until the report window is closed, since that call deletes it on return;
                // only then does the error window close.
                MontrerSignalement(this, incident);
                close();
            },
            true);
        NouveauBouton(Traduire("Fermer"), 386, y, 130, [this] { close(); }, false);
    }
    TailleClient(540, y + 50);
}

void TxFenetreErreur::MontrerResultat(const TxResultatEnvoi& resultat) { FEtat->setText(MessageDuResultat(resultat)); }

// ----- Entry points --------------------------------------------------------------

void MontrerSignalement(QWidget* proprietaire, const TxIncident& incident)
{
    auto* f = new TxFenetreSignaler(proprietaire, incident);
    MontrerModal(f);
    delete f;
}

void EnvoyerEnFond(const TxIncident& incident, TxFenetreErreur* fenetre)
{
    // A null window is accepted: the report still leaves, and its result is dropped in the
    // continuation.
    QPointer<TxFenetreErreur> cible(fenetre);
    TxIncident copie = incident;
    // Nobody reviews the report on this path, so the address and the sentence are removed from the
    // copy before it leaves.
    copie.Courriel.clear();
    copie.Phrase.clear();
    LancerEnvoiIncident([cible, copie]() mutable {
        TxResultatEnvoi r;
        try {
            r = EnvoyerIncident(copie);
        } catch (const std::exception&) {
            r = TxResultatEnvoi();
        }
        QMetaObject::invokeMethod(
            qApp,
            [cible, r] {
                if (cible && ErreurCourante() == cible)
                    cible->MontrerResultat(r);
            },
            Qt::QueuedConnection);
    });
}

void AnnoncerDossierAbime(const QString& chemin, const QString& brut)
{
    NoterAction(QStringLiteral("dossier abîmé"));
    TxIncident incident = NouvelIncident(TxGenreIncident::giException);
    incident.Classe = QStringLiteral("EDossierAbime");
    incident.Message = brut;
    incident.Contexte.Annexe = chemin;
    MettreEnAttente(incident);
    // The incident is queued in every case. With no session open the && stops before Annoncer, so
    // that call is not made and no box appears.
    if (Session().EstOuverte() && TxDossierAbime::Annoncer(chemin))
        Alerter(TxPhrase::DuProgramme(TexteDossierAbime(chemin)));
}

void MontrerErreurImprevue(const std::exception& e)
{
    // What the program explains (a refusal, the server away) is no fault of
    // it: its sentence, no report.
    const TxEchec echec = ClasserEchec(e);
    // An abort leaves before anything is noted, logged or shown.
    if (echec.Genre == TxGenreEchec::geAbandon)
        return;
    if (echec.Explique()) {
        if (echec.Genre == TxGenreEchec::geServeurAbsent)
            NoterAction(QStringLiteral("serveur perdu"));
        MontrerException(e);
        return;
    }
    // Noted and logged ahead of the repeat filter, so an error whose window is held back still
    // leaves its trace.
    NoterAction(QStringLiteral("erreur ") + NomDeClasse(e));
    // Logged once, here: the handler's sentence was not.
    if (!echec.Brut.isEmpty())
        JournaliserErreur(QString(), echec.Brut);
    TxRepetitions& r = Repetitions();
    // The modal window keeps processing events, so another exception can arrive here while it is
    // open; it gets no window and does not touch the count.
    if (r.Ouverte)
        return;
    // Class and message together identify an error: the same class with another text, such as a
    // different file name, counts as new.
    const QString cle = NomDeClasse(e) + u' ' + MessageDe(e);
    if (cle != r.DerniereCle) {
        r.DerniereCle = cle;
        // The first showing sets 1, the second raises it to 2 and passes, the third reaches 3 and
        // stops here, until a different error resets the key.
        r.Nombre = 1;
    } else if (++r.Nombre > 2) {
        return;
    }
    r.Ouverte = true;
    try {
        const TxIncident incident = IncidentDepuisException(e);
        QWidget* proprietaire = QApplication::activeWindow();
        auto* f = new TxFenetreErreur(proprietaire, incident);
        // The window must exist first, so that the result has somewhere to appear; the send then
        // runs while the modal window is shown.
        if (NePlusDemander())
            EnvoyerEnFond(incident, f);
        MontrerModal(f);
        delete f;
    } catch (...) {
        // If the incident or its window cannot be built, the user still gets the classified
        // sentence in a plain box.
        AfficherErreur(echec.Phrase); // already logged
    }
    // Reached after a failure too, thanks to the catch above; left true, the flag would silence
    // every later error window.
    r.Ouverte = false;
}

void ConfigurerIncidents(const TxConfigIncidents& config, const TxCouleursAPropos& couleurs,
                         const TxSurContexteIncident& contexte, bool intercepter)
{
    ConfigurerIncidents(config); // the record's configuration and the stack capture
    AppliquerCouleurs(couleurs);
    PoserContexteIncidents(contexte);
    // Without interception the application's exception handler is left as it was, and the rest of
    // the set-up still runs.
    if (intercepter)
        TxApplication::DefinirGestionnaire(
            [](const std::exception& e, const QString&) { MontrerErreurImprevue(e); });
    NoterAction(QStringLiteral("démarrage ") + config.Produit + u' ' + config.Version);
    // Comes last, once the configuration, the colours and the context are in place.
    RenvoyerEnAttenteEnFond();
}

} // namespace zov
