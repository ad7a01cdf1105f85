#pragma once
// The lookup of saves whose answer was lost, as a window's wait and the
// session ask it alike: each return of the server asks again from its
// first second, and a lookup that could not tell (the server away, or the
// save still being committed) asks again each second, 30 times at most
// since that return. A failed lookup is logged and counts as not known; a
// known outcome is said by the sentences below, and by them only.
#include "core/EnregistrementIncertain.h"
#include "core/Objet.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QTimer;

namespace zov {

// What a save did, as its outcome says it (« … a été validée … »).
enum class TxVerbeEnregistrement {
    veEnregistre,     // made or changed what was typed
    veValide,         // a stored draft validated
    veSupprime,       // a stored record deleted
    veRenduModifiable,
    veAnnule,
    veCree            // made from a stored record (a new version)
};

// What a person's gesture does now on this thread, named for the wait of
// its window should its answer be lost (a deletion from a list, an act
// below the windows' layer): the object it acts on, the verb, and the
// stored row (its table, id column, key) when there is one.
class TxActe {
public:
    TxActe(const TxObjet& objet, TxVerbeEnregistrement verbe, const QString& table = {}, const QString& colonneId = {},
           const QString& ligne = {});
    ~TxActe();
    TxActe(const TxActe&) = delete;
    TxActe& operator=(const TxActe&) = delete;
    static const TxActe* EnCours();
    const TxObjet Objet;
    const TxVerbeEnregistrement Verbe;
    const QString Table;
    const QString ColonneId;
    const QString Ligne;

private:
    const TxActe* FAvant;
};

class TxRechercheEnregistrement {
public:
    // chercher: what asks the keys; proprietaire: whose life bounds the
    // retries (none: the application's).
    explicit TxRechercheEnregistrement(std::function<void()> chercher, QObject* proprietaire = nullptr);
    ~TxRechercheEnregistrement();
    TxRechercheEnregistrement(const TxRechercheEnregistrement&) = delete;
    TxRechercheEnregistrement& operator=(const TxRechercheEnregistrement&) = delete;

    // Follows the server's returns (each one asks, the retries counted
    // afresh), or no more.
    void Suivre();
    void Cesser();
    // The retries counted afresh, as at a return of the server.
    void Recommencer() { FEssais = 0; }
    // A lookup could not tell: asked again in a second, unless one is due
    // already or the 30 tries are spent.
    void Relancer();

    static constexpr int Essais = 30;

    // The key looked up (ChercherEnregistrement: ligne, the row's key as
    // text); a failure of the lookup logged, ieInconnue then.
    static TxIssueEnregistrement Chercher(const TxEnregistrementEnAttente& attente, QString& ligne);
    // What names the row that landed (NumeroEnregistrement); empty when it
    // cannot be read, the failure logged.
    static QString Numero(const TxEnregistrementEnAttente& attente, const QString& ligne);

    // The session's line: « L'entrée en stock ES-000002 a été enregistrée
    // avant la coupure du serveur » (« … a été validée … » for veValide),
    // or what was lost when it did not land.
    static QString TexteIssue(const TxObjet& objet, bool abouti, const QString& numero,
                              TxVerbeEnregistrement verbe = TxVerbeEnregistrement::veEnregistre);
    // A window's, whose typing is still there: « Connexion rétablie : la
    // facture FA-000008 a été validée avant la coupure du serveur », or, not
    // landed, that it is to do again (what was typed kept); objet already
    // numbered. boite: said in a box (a full stop), else in a form's strip.
    static QString TexteRetour(bool abouti, const TxObjet& objet = {}, bool boite = true,
                               TxVerbeEnregistrement verbe = TxVerbeEnregistrement::veEnregistre);
    // The act itself, as a question names it: « l'enregistrement », « la
    // validation », « la suppression »…
    static TxObjet Acte(TxVerbeEnregistrement verbe);

private:
    std::function<void()> FChercher;
    QPointer<QObject> FProprietaire;
    QPointer<QTimer> FMinuterie;
    int FJeton = 0;
    int FEssais = 0;
};

// What a save makes, with whom and how much, so that two lost in one
// outage are told apart: « la facture (DUPONT Jean, 120,00 €) », its
// number put before the brackets once found (ObjetNumerote). Empty parts
// are left out.
TxObjet ObjetAvecTiers(const TxObjet& objet, const QString& tiers, const QString& montant);

// What a save made, named with its number: after its noun, or where the
// noun holds %1 (« entrée au parc VO/VN de 3 véhicules (le premier : %1) »,
// whose brackets go when there is none).
TxObjet ObjetNumerote(const TxObjet& objet, const QString& numero);

} // namespace zov
