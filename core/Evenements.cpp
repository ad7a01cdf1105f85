#include "core/Evenements.h"
#include "core/Reconnexion.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace zov {

// One listening: deliveries queued for it are dropped once it is over.
struct TxEvenements::Seance {
    std::function<void(const QString&)> SurTable;
    bool Finie = false;
};

TxEvenements::TxEvenements() : FSoi(std::make_shared<TxEvenements*>(this)) {}

TxEvenements::~TxEvenements()
{
    // The close hook only holds a weak reference: it stays harmless, and is
    // not touched here, where the connection unit may already be gone.
    FSoi.reset();
    ArreterAlerteur();
}

TxEvenements& Evenements()
{
    static TxEvenements instance;
    return instance;
}

QStringList TxEvenements::TablesAuditees(TxConnexion* connexion)
{
    TxConnexion& c = connexion ? *connexion : Connexion();
    QStringList tables;
    if (!c.EstOuverte())
        return tables;
    // The relation, never the trigger's name: trigger names may be shortened.
    auto q = c.Requete(QStringLiteral(
        "SELECT DISTINCT TRIM(RDB$RELATION_NAME) FROM RDB$TRIGGERS "
        "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$RELATION_NAME IS NOT NULL "
        "AND (RDB$TRIGGER_NAME STARTING WITH 'TR_AUD_' OR RDB$TRIGGER_NAME STARTING WITH 'TR_EVT_') "
        "ORDER BY 1"));
    for (bool ok = q->Ouvrir(); ok; ok = q->Suivant())
        tables << q->Champ(0).Texte();
    return tables;
}

void TxEvenements::Ecouter(const QStringList& tables, std::function<void(const QString&)> surTable)
{
    Arreter();
    FTables = tables;
    FSurTable = std::move(surTable);
    // The server knows an event by its trimmed name (a padded name comes
    // back shorter and would never settle), and a name asked for twice
    // would be delivered twice.
    QStringList noms;
    for (const QString& t : FTables) {
        const QString n = Rogner(t);
        if (!n.isEmpty() && !noms.contains(n))
            noms << n;
    }
    if (noms.isEmpty() || !Connexion().EstOuverte())
        return;

    auto seance = std::make_shared<Seance>();
    seance->SurTable = FSurTable;
    std::weak_ptr<Seance> faible = seance;
    // Called on a thread of the client layer: the names go to the main thread.
    auto rappel = [faible](const QStringList& declenches) {
        QCoreApplication* app = QCoreApplication::instance();
        if (!app)
            return;
        QMetaObject::invokeMethod(
            app,
            [faible, declenches] {
                const auto s = faible.lock();
                // One empty name: the layer lost the events' link, the
                // server went away; the process-wide connection is marked
                // lost, and comes back by itself once the server answers.
                if (declenches.size() == 1 && declenches[0].isEmpty()) {
                    if (s && !s->Finie && Connexion().EstOuverte())
                        TxReconnexion::Signaler(Connexion());
                    return;
                }
                for (const QString& nom : declenches) {
                    if (!s || s->Finie || !s->SurTable)
                        return;
                    s->SurTable(Rogner(nom));
                }
            },
            Qt::QueuedConnection);
    };
    FAlerteur = std::make_unique<fb::Evenements>(Connexion().Attachement(), noms, rappel);
    FSeance = seance;
    FGeneration = Connexion().Generation();

    std::weak_ptr<TxEvenements*> soi = FSoi;
    TxConnexion::DefinirCrochetFermeture([soi] {
        if (const auto p = soi.lock()) {
            // Called from inside the hook itself: the hook is left in place
            // (it does nothing once the listening is over).
            (*p)->FCrochetPose = false;
            (*p)->ArreterAlerteur();
        }
    });
    FCrochetPose = true;
}

void TxEvenements::ArreterAlerteur()
{
    if (FSeance) {
        FSeance->Finie = true;
        FSeance.reset();
    }
    if (!FAlerteur)
        return;
    try {
        FAlerteur->Annuler();
    } catch (...) {
    }
    FAlerteur.reset();
}

void TxEvenements::Arreter()
{
    ArreterAlerteur();
    if (FCrochetPose) {
        TxConnexion::DefinirCrochetFermeture({});
        FCrochetPose = false;
    }
}

bool TxEvenements::Actif() const
{
    // Reopening the process-wide connection on another dossier ends the
    // attachment without the close hook.
    return FAlerteur && Connexion().EstOuverte() && Connexion().Generation() == FGeneration;
}

} // namespace zov
