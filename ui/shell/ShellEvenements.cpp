// Database events and the data-change broadcast, the history window,
// logout, change of dossier and the closing of the main window.
#include "core/Connexion.h"
#include "core/Types.h"
#include "ui/foundation/MessagesErreur.h"
#include "core/Evenements.h"
#include "core/Journal.h"
#include "core/Langue.h"
#include "core/Reconnexion.h"
#include "core/Session.h"
#include "core/SuiviEnregistrements.h"
#include "core/Verrous.h"
#include "core/Zones.h"
#include "platform/rtl/Exception.h"
#include "ui/shell/EnTete.h"
#include "ui/shell/Fenetre.h"
#include "ui/shell/Fiche.h"
#include "ui/shell/Onglets.h"
#include "screens/29-settings/Historique.h"
#include "ui/shell/Relais.h"
#include "ui/shell/Shell.h"
#include "ui/forms/AttenteEnregistrement.h"
#include "ui/forms/BandeauConnexion.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPointer>
#include <QTimer>

namespace zov {

namespace {
bool Est(const QString& nom, const char* table) { return nom.compare(QLatin1String(table), Qt::CaseInsensitive) == 0; }
} // namespace

void TfrmShell::EcouterEnDirect()
{
    try {
        if (!FEvtTimer) {
            FEvtTimer = new QTimer(this);
            FEvtTimer->setSingleShot(false);
            FEvtTimer->setInterval(400);
            connect(FEvtTimer, &QTimer::timeout, this, [this] { DistribuerEvenements(); });
        }
        QPointer<TfrmShell> soi(this);
        Evenements().Ecouter(TxEvenements::TablesAuditees(), [soi](const QString& table) {
            if (soi)
                soi->Evenement(table);
        });
    } catch (const std::exception&) {
        // No live refresh: the program works without it.
    }
}

void TfrmShell::ConnexionRetablie()
{
    if (!Session().EstOuverte() || !isVisible())
        return;
    // The events were registered on the attachment that was lost.
    EcouterEnDirect();
    // Over a form the person can save again; over the home or a list what
    // shows is read again by itself.
    if (bandeauConnexion->Perte()) {
        const TxOnglet* o = onglets->Actif();
        bandeauConnexion->MontrerRetour(o && qobject_cast<TxVueFiche*>(o->Vue.data()));
    }
    // Each form learns whether its lock came back (a lock another workstation
    // took meanwhile shows its new holder); one in a window of its own, which
    // hides the header, says the return itself.
    QVector<QPointer<TxVueFiche>> fiches;
    for (TxFenetreFiche* f : TxFenetreFiche::Toutes())
        if (TxVueFiche* v = f->Fiche()) {
            v->MontrerEtatConnexion(false);
            fiches << v;
        }
    for (int i = 0; i < onglets->Nombre(); ++i)
        if (auto* v = qobject_cast<TxVueFiche*>(onglets->Onglet(i)->Vue.data()))
            fiches << v;
    for (const QPointer<TxVueFiche>& v : fiches)
        if (v)
            v->VerrouChange();
    for (const QPointer<TxVueFiche>& v : fiches)
        if (v)
            v->ConnexionRevenue();
    // The lists read again what they could not read while it was away.
    NotifierDonneesChangees(QString());
    // A version notice the return hid comes back after it.
    const QString avant = entete->GenreAnnonce() == TxGenreAnnonce::gaConnexion ? QString() : entete->Annonce();
    entete->SetAnnonce(TxReconnexion::TexteRetablie(), TxGenreAnnonce::gaConnexion);
    QPointer<TfrmShell> soi(this);
    QTimer::singleShot(10000, this, [soi, avant] {
        if (soi && soi->entete->GenreAnnonce() == TxGenreAnnonce::gaConnexion)
            soi->entete->SetAnnonce(avant);
    });
}

void TfrmShell::PoserCrochetCompteModifie()
{
    QPointer<TfrmShell> soi(this);
    // A save may run off the main thread: the strip is shown from it.
    SurCompteModifie = [soi] {
        QMetaObject::invokeMethod(
            qApp,
            [soi] {
                if (soi)
                    soi->CompteModifie();
            },
            Qt::QueuedConnection);
    };
    bandeauConnexion->OnReconnecter = [soi] {
        if (soi)
            soi->Deconnecter({});
    };
}

void TfrmShell::CompteModifie()
{
    if (Session().EstOuverte() && Session().CompteModifie())
        bandeauConnexion->MontrerCompteModifie();
}

void TfrmShell::ConnexionPerdue()
{
    bandeauConnexion->MontrerPerte();
    // A form in a window of its own hides the main window and its header.
    for (TxFenetreFiche* f : TxFenetreFiche::Toutes())
        if (TxVueFiche* v = f->Fiche())
            v->MontrerEtatConnexion(true);
}

void TfrmShell::Evenement(const QString& table)
{
    if (!FEvtTimer || table.isEmpty())
        return;
    const QString nom = Rogner(table).toUpper();
    auto it = std::lower_bound(FEvtTables.begin(), FEvtTables.end(), nom);
    if (it == FEvtTables.end() || *it != nom)
        FEvtTables.insert(it, nom);
    FEvtTimer->stop();
    FEvtTimer->start();
}

void TfrmShell::DistribuerEvenements()
{
    if (FEvtTimer)
        FEvtTimer->stop();
    if (FEvtTables.isEmpty())
        return;
    const QStringList noms = FEvtTables;
    FEvtTables.clear();
    bool verrous = false, autres = false;
    for (const QString& n : noms) {
        if (Est(n, "VERROUS"))
            verrous = true;
        else
            autres = true;
        if (Est(n, "ZONES_SUPPLEMENTAIRES"))
            TxZones::Invalider();
    }
    if (autres)
        NotifierDonneesChangees(QString());
    QVector<QPointer<TxVueFiche>> fiches;
    for (TxFenetreFiche* f : TxFenetreFiche::Toutes())
        if (TxVueFiche* v = f->Fiche())
            fiches << v;
    for (int i = 0; i < onglets->Nombre(); ++i)
        if (auto* v = qobject_cast<TxVueFiche*>(onglets->Onglet(i)->Vue.data()))
            fiches << v;
    for (const QPointer<TxVueFiche>& v : fiches) {
        if (!v)
            continue;
        if (verrous)
            v->VerrouChange();
        for (const QString& n : noms)
            if (v && !Est(n, "VERROUS"))
                v->TableChangeeAilleurs(n);
    }
}

void TfrmShell::NotifierDonneesChangees(const QString& cle)
{
    TxVue* active = VueActive();
    if (active && !qobject_cast<TxVueFiche*>(active))
        active->Rafraichir();
    for (TxFenetreEcran* f : TxFenetreEcran::Toutes())
        if (f->isVisible() && f->Vue() && !qobject_cast<TxVueFiche*>(f->Vue()))
            f->Vue()->Rafraichir();
    for (TxFenetreFiche* f : TxFenetreFiche::Toutes())
        if (f->isVisible())
            if (TxVueFiche* v = f->Fiche())
                v->DonneesChangeesAilleurs(cle);
    if (auto* fiche = qobject_cast<TxVueFiche*>(VueActive()))
        fiche->DonneesChangeesAilleurs(cle);
}

void TfrmShell::OuvrirHistorique(const QString& table, int64_t id, const QString& libelle)
{
    const QString cle = TxVueHistorique::CleFenetre(table, id);
    if (TxFenetreEcran* f = TxFenetreEcran::Trouver(cle)) {
        f->MontrerDevant();
        return;
    }
    TxVueHistorique* vue = nullptr;
    try {
        vue = TxVueHistorique::CreerPour(nullptr, table, id, libelle);
        TxFenetreEcran::CreerPour(vue, cle)->MontrerDevant();
    } catch (const std::exception& e) {
        if (vue && !TxFenetreEcran::De(vue))
            delete vue;
        MontrerException(e, {}, EchecDe(Traduire("L'ouverture"), TxObjet::L(Traduire("historique"))));
    }
}

void TfrmShell::ToutFermer()
{
    TxFenetreFiche::ToutFermer();
    TxFenetreEcran::ToutFermer();
    for (int i = onglets->Nombre() - 1; i >= 0; --i) {
        auto* vue = qobject_cast<TxVue*>(onglets->Onglet(i)->Vue.data());
        onglets->Retirer(i);
        Liberer(vue);
    }
}

void TfrmShell::Deconnecter(const QString& titre)
{
    if (!DemanderSortieSession(titre.isEmpty() ? Traduire("Se déconnecter quand même")
                                               : Traduire("Changer de dossier quand même")))
        return;
    if (!TxFenetreFiche::ToutFermer() || !TxFenetreEcran::ToutFermer())
        return;
    for (int i = 0; i < onglets->Nombre(); ++i)
        if (auto* vue = qobject_cast<TxVue*>(onglets->Onglet(i)->Vue.data()); vue && !vue->DemanderFermeture()) {
            onglets->Activer(i);
            return;
        }
    ToutFermer();
    TxSuiviEnregistrements::Suspendre();
    Session().Fermer();
    bandeauConnexion->OublierCompteModifie();
    try {
        PoserContexteSession(0, QString());
    } catch (const std::exception&) {
    }
    // A new login opens a new attachment: one the server lost in the
    // meantime is not carried over. A connection already marked lost is
    // attached again off this window, once the server answers.
    if (TxReconnexion::Perdue(Connexion())) {
        TxReconnexion::Relancer();
    } else if (Connexion().EstOuverte()) {
        TxParamsConnexion p = Connexion().Params();
        try {
            Evenements().Arreter();
            Connexion().Ouvrir(p);
        } catch (const std::exception&) {
            TxReconnexion::Signaler(Connexion());
        }
        p.MotDePasse.fill(u'\0');
    }
    hide();
    if (SurConnexion && SurConnexion(titre)) {
        show();
        Demarrer();
    } else {
        close();
    }
}

void TfrmShell::ChangerDeDossier() { Deconnecter(QStringLiteral("Changer de dossier")); }

void TfrmShell::closeEvent(QCloseEvent* e)
{
    if (!DemanderSortieSession(Traduire("Quitter quand même"))) {
        e->ignore();
        return;
    }
    if (!TxFenetreFiche::ToutFermer()) {
        e->ignore();
        return;
    }
    EnregistrerPlacement();
    for (int i = 0; i < onglets->Nombre(); ++i)
        if (auto* vue = qobject_cast<TxVue*>(onglets->Onglet(i)->Vue.data()); vue && !vue->DemanderFermeture()) {
            onglets->Activer(i);
            e->ignore();
            return;
        }
    e->accept();
    FinirSession(false);
}

void TfrmShell::FinirSession(bool garderPlacement)
{
    // A save still waiting is kept for the next session on this dossier.
    TxAttenteEnregistrement::ConfierToutes();
    if (garderPlacement)
        EnregistrerPlacement();
    bool arrete = false;
    try {
        Evenements().Arreter();
        arrete = true;
    } catch (const std::exception&) {
    }
    if (arrete) {
        try {
            if (Connexion().EstOuverte())
                TxVerrous::RelacherTous();
        } catch (const std::exception&) {
        }
    }
    if (FEvtTimer)
        FEvtTimer->stop();
    FEvtTables.clear();
}

} // namespace zov
