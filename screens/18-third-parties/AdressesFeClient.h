#pragma once
// The customer form's "Adresses de facturation électronique" page: the
// customer's addresses in the national directory, typed in the address
// dialog, taken from the directory through the dossier's platform and
// verified against it. Each action writes at once (TxAdressesFe), outside the
// form's own save: the customer's row is not touched, so the form's version
// and lock stay as they were.
#include "einvoice/AdressesFe.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVector>

#include <functional>

class QWidget;

namespace zov {

class TxFenetreDialogue;
class TZov_Bouton;
class TZov_Champ;
class TZov_Etiquette;
class TZov_Liste;
class TZov_ListeDeroulante;

// Short name of an address's shape in the list ("Entreprise", "Établissement"...).
QString LibelleTypeAdresseFe(const QString& type);

// The address dialog: a type, the SIREN, what completes it (SIRET, suffix or
// the whole address), the scheme and a label. The window is built without
// being run (tests and the gallery look at it).
class TxPiloteAdresseFe {
public:
    // sirenClient: the customer's SIREN, proposed and checked (empty: unknown).
    TxPiloteAdresseFe(const TxAdresseFe& adresse, const QString& sirenClient, const QString& titre);
    ~TxPiloteAdresseFe();
    TxPiloteAdresseFe(const TxPiloteAdresseFe&) = delete;
    TxPiloteAdresseFe& operator=(const TxPiloteAdresseFe&) = delete;

    TxFenetreDialogue* Fenetre() const { return FForm; }
    TZov_ListeDeroulante* LsType() const { return FLsType; }
    TZov_Champ* ChSiren() const { return FChSiren; }
    TZov_Champ* ChComplement() const { return FChComplement; }
    TZov_Champ* ChSchema() const { return FChSchema; }
    TZov_Champ* ChLibelle() const { return FChLibelle; }
    TZov_Etiquette* EtiApercu() const { return FEtiApercu; }

    // The address as typed so far (TxAdressesFe::Composer).
    QString Adresse() const;
    // The fields written into the record (type from the composed address).
    void Ecrire(TxAdresseFe& adresse) const;
    // Shown until cancelled, or validated with an address that passes the
    // rules and that enregistrer accepts (its answer: empty, or the message
    // shown under the field, the dialog staying open).
    bool Executer(TxAdresseFe& adresse, const std::function<QString(TxAdresseFe&)>& enregistrer);

private:
    void TypeChange();
    void MajApercu();

    QString FSirenClient;
    TxFenetreDialogue* FForm = nullptr;
    TZov_ListeDeroulante* FLsType = nullptr;
    TZov_Champ *FChSiren = nullptr, *FChComplement = nullptr, *FChSchema = nullptr, *FChLibelle = nullptr;
    TZov_Etiquette* FEtiApercu = nullptr;
};

// The choice of the default among the directory's active lines.
class TxPiloteDefautAnnuaire {
public:
    explicit TxPiloteDefautAnnuaire(const QVector<TxAdresseFe>& actives);
    ~TxPiloteDefautAnnuaire();
    TxPiloteDefautAnnuaire(const TxPiloteDefautAnnuaire&) = delete;
    TxPiloteDefautAnnuaire& operator=(const TxPiloteDefautAnnuaire&) = delete;

    TxFenetreDialogue* Fenetre() const { return FForm; }
    TZov_ListeDeroulante* LsDefaut() const { return FLsDefaut; }
    // The chosen address; false when cancelled.
    bool Executer(QString& defaut);

private:
    TxFenetreDialogue* FForm = nullptr;
    TZov_ListeDeroulante* FLsDefaut = nullptr;
};

// What the page asks of its form.
struct TxHoteAdressesFe {
    std::function<int32_t()> IdClient;          // 0 while the customer is not stored
    std::function<bool()> Consultation;         // nothing is written then
    std::function<QString()> SirenEnTete;       // the SIREN typed in the header
    std::function<bool()> Particulier;          // a private customer gets no e-invoice
};

class TxPageAdressesFe : public QObject {
    Q_OBJECT
public:
    TxPageAdressesFe(QObject* proprietaire, QWidget* page, TxHoteAdressesFe hote);
    ~TxPageAdressesFe() override;

    // Reads the customer's addresses again (idClient <= 0: none yet).
    void Remplir(int32_t idClient);
    // After the form has opened: the directory is offered to a customer with
    // a SIREN and no address, when the dossier has a platform.
    void ProposerAnnuaire();
    void MajEtat();

    void Ajouter();
    void Supprimer();
    void PoserParDefaut();
    void LireAnnuaire();
    void Verifier();

    const QVector<TxAdresseFe>& Adresses() const { return FAdresses; }
    int Courante() const;
    void Choisir(int ligne);
    TZov_Liste* Liste() const { return FListe; }
    TZov_Etiquette* EtiCompteur() const { return FEtiCompteur; }
    TZov_Etiquette* EtiAide() const { return FEtiAide; }
    TZov_Bouton* BtAjouter() const { return FBtAjouter; }
    TZov_Bouton* BtSupprimer() const { return FBtSupprimer; }
    TZov_Bouton* BtDefaut() const { return FBtDefaut; }
    TZov_Bouton* BtAnnuaire() const { return FBtAnnuaire; }
    TZov_Bouton* BtVerifier() const { return FBtVerifier; }

private:
    // The stored customer and its SIREN, or false with the message said.
    bool ClientPret(int32_t& id, QString& siren, bool sirenExige);
    void Relire(const QString& choisie = {});

    TxHoteAdressesFe FHote;
    int32_t FIdClient = 0;
    bool FProposee = false;
    QVector<TxAdresseFe> FAdresses;
    TZov_Etiquette *FEtiCompteur = nullptr, *FEtiAide = nullptr;
    QVector<TZov_Etiquette*> FEntetes;
    TZov_Liste* FListe = nullptr;
    QPointer<QObject> FGardeListe;
    TZov_Bouton *FBtAjouter = nullptr, *FBtSupprimer = nullptr, *FBtDefaut = nullptr, *FBtAnnuaire = nullptr,
                *FBtVerifier = nullptr;
};

} // namespace zov
