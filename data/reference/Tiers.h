#pragma once
// Third parties of every kind (customers, suppliers, representatives,
// carriers): one TIERS row told apart by its type code, with its addresses,
// contacts and bank row. The kind-specific units add their extension row and
// call these operations inside their own transaction.
#include "core/Types.h"
#include "core/ValeursSql.h"
#include "data/reference/Identifiants.h"

#include <QString>
#include <QVector>

#include <cstdint>
#include <functional>

namespace zov {

class TxRequete;

struct TxAdresseTiers {
    int32_t Id = 0;
    int32_t Ordre = 0;
    QString Civilite;
    QString Nom;     // an address without a name is not stored
    QString Adresse; // street lines, kept exactly as typed
    QString CodePostal;
    QString Ville;
    QString Pays;
    bool FacturationPrincipale = false;
    bool LivraisonPrincipale = false;
    int32_t IdContactDefaut = 0;
    QString SiretEtablissement;
    QString AdresseFe;
    QString AdresseFeSchema;
    QString CodeService;
    bool Nouvelle = false; // added since the record was read

    void Vider();
};

struct TxContactTiers {
    int32_t Id = 0;
    QString Civilite;
    QString Nom; // a contact without a name is not stored
    QString Fonction;
    QString Destination; // "FACTURATION", "LIVRAISON" or empty
    QString Telephone;
    QString Portable;
    QString Telecopie;
    QString Email;
    QString SiteInternet;
    QString Note;
    bool Actif = false;
    bool Nouvelle = false;

    void Vider();
};

struct TxFicheTiers {
    int32_t Id = 0;
    QString Code;
    QString Statut;
    int32_t TypeIdentifiant = 0;
    QString Identifiant;
    QString CodeApe;
    bool AssujettiTva = false;
    QString NumeroTva;
    QString Devise;
    QString Note;
    bool Actif = false;
    QString Etat;
    bool CompteBloque = false;
    DateHeure CreeLe;
    DateHeure ModifieLe;
    int32_t VersionLigne = 0;
    QString Iban;
    QString Bic;
    QString TitulaireCompte;
    QString MandatSepa;
    DateHeure DateMandat;
    bool MandatPonctuel = false;
    DateHeure MandatDernier; // written by the direct-debit runs only
    QVector<TxAdresseTiers> Adresses;
    QVector<TxContactTiers> Contacts;

    void Vider();
    bool EstNouvelle() const { return Id <= 0; }
    int IndexFacturationPrincipale() const;
    int IndexLivraisonPrincipale() const;
    QString NomAffichable() const;
};

class TxTiers {
public:
    TxTiers() = delete;

    static inline const QString TypeClient = QStringLiteral("CLIENT");
    static inline const QString TypeFournisseur = QStringLiteral("FOURNISSEUR");
    static inline const QString TypeRepresentant = QStringLiteral("REPRESENTANT");
    static inline const QString TypeTransporteur = QStringLiteral("TRANSPORTEUR");

    // Raises EZov "Aucun tiers de type %s d'identifiant %d." when no party of
    // that type has the id.
    static void Lire(int32_t idTiers, const QString& typeTiers, TxFicheTiers& fiche);
    static QVector<TxAdresseTiers> Adresses(int32_t idTiers);
    // One address, principal for billing and delivery, in the company's country.
    static TxFicheTiers Nouveau(const QString& typeTiers, const QString& prefixe);
    // An unsaved copy of a record just read: no ids, no mandate reference.
    static void PreparerCopie(TxFicheTiers& fiche, const QString& nouveauCode);
    static bool CodePris(const QString& typeTiers, const QString& code, int32_t idExclu);
    // The prefix followed by seven digits, one above the largest such code
    // of the type; codes of any other form are not counted.
    static QString ProchainCode(const QString& typeTiers, const QString& prefixe);
    static QString PaysSociete();
    // Writes the party and its child rows in the caller's transaction (it
    // opens none) and returns its id; new addresses and contacts get theirs.
    static int32_t Enregistrer(TxFicheTiers& fiche, const QString& typeTiers);
    // The same in a transaction of its own (nested in the caller's, if any),
    // with what extension then writes for the party's id; the record
    // receives the saved copy only when that transaction ends without error.
    static int32_t EnregistrerEnTransaction(TxFicheTiers& fiche, const QString& typeTiers,
                                            const std::function<void(int32_t)>& extension = {});
    // The identifiers whose key is wrong, field by field ("Identifiant" for
    // a SIRET-scheme identifier, "NumeroTva", "Iban", "Bic"): warnings a
    // form shows under its fields; the save itself never refuses them.
    static TxAvisChamps Avertissements(const TxFicheTiers& fiche);
    static void Supprimer(int32_t idTiers);
    static QVector<TxCodeLibelle> Destinations();
    static QString LibelleDestination(const QString& code);
};


// Texts that exceed their stored width are refused before anything is
// written, with a message naming the field.
void ExigerLongueur(const QString& texte, int longueurMax, const QString& champ);

// The general and down-payment accounts of a customer or supplier as they
// are written, in the save's transaction once the party's row holds its
// code: when one is blank, the accounting options propose them (for a
// stored party, only where the proposal fits), one save of the kind at a
// time, never one that another party of the kind holds; then both are
// fitted to the dossier's length. A refused length, or a proposal held by
// another party, raises EZov.
void PreparerComptesTiers(const TxFicheTiers& tiers, bool fournisseur, QString& compte, QString& acompte);

} // namespace zov
