#pragma once
// What the program may ask of an e-invoicing platform, whichever it is: the
// sixteen operations of a connector, the records that cross them, and the
// one exception every platform failure raises. A dossier that deposits its
// invoices by hand has no connector (an empty std::unique_ptr).
#include "core/Types.h"
#include "einvoice/Modele.h"
#include "platform/rtl/DateHeure.h"
#include "platform/rtl/Monnaie.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>

namespace zov {

// A French message naming the platform, shown as it stands, and the HTTP
// status of the refused call (0 when there is none: network, missing
// content, refused operation).
class EPlateformeFe : public EZov {
public:
    explicit EPlateformeFe(QString message, int codeHttp = 0) : EZov(std::move(message)), FCodeHttp(codeHttp) {}
    static EPlateformeFe CreerHttp(int codeHttp, QString message) { return EPlateformeFe(std::move(message), codeHttp); }
    int CodeHttp() const { return FCodeHttp; }

private:
    int FCodeHttp = 0;
};

struct TxRapportPlateforme {
    bool Valide = false;
    QStringList Echecs; // one readable text per failed rule
};

struct TxEvenementPlateforme {
    QString Id;
    QString IdFacture;
    QString NumeroFacture;
    QString Code; // "fr:212"
    QString Texte;
    DateHeure Date;
    Monnaie Montant;
    QString Detail;

    // 200 to 213, 220 or 501 for a status of the French reform, else 0.
    int CodeReforme() const;
};

struct TxEntreeAnnuaire {
    QString Adresse;
    QString Schema; // "0225"
    bool Active = false;
    QString Nom;
};

struct TxPartEncaissee {
    double Taux = 0; // percent
    Monnaie Montant; // received at that rate, VAT included
};

struct TxEncaissement {
    DateHeure Date;
    QVector<TxPartEncaissee> Parts;

    Monnaie Total() const;
    // "53,22 à 20 % ; 46,78 à 5,5 %".
    QString EnClair() const;
};

struct TxVenteDeclaree {
    DateHeure Date;
    QString Categorie;
    QString Devise;
    QVector<TxFeTva> Tva;
    QString CodeExigibilite;

    Monnaie TotalHt() const;
    Monnaie TotalTva() const;
};

struct TxEncaissementInternational {
    QString NumeroFacture;
    DateHeure DateFacture;
    TxEncaissement Encaissement;
};

struct TxDeclaration {
    QString Id;
    QString Nature;
    QString Role;
    DateHeure Debut;
    DateHeure Fin;
    QString Etat;
    DateHeure EtatLe;

    bool EstRefusee() const;
    bool EstAcceptee() const;
};

// A platform seen through its operations; a connector lives for one piece of
// work. The e-reporting operations (from SaitDeclarer on) refuse unless a
// connector offers them.
class TxPlateformeFe {
public:
    virtual ~TxPlateformeFe() = default;

    virtual QString Nom() const = 0;
    virtual QString Entreprise() = 0;
    virtual bool EstBacASable() const = 0;
    virtual TxRapportPlateforme Controler(const QByteArray& octets, const QString& nomFichier) = 0;
    virtual QString Envoyer(const QByteArray& octets, const QString& syntaxe, const QString& reference) = 0;
    // The events after the cursor; moves it to the last one returned, encore
    // when more wait.
    virtual QVector<TxEvenementPlateforme> Evenements(int64_t& repere, bool& encore) = 0;
    virtual QString Encaisser(const QString& idFacture, const TxEncaissement& encaissement) = 0;
    virtual QVector<TxEntreeAnnuaire> Annuaire(const QString& siren) = 0;

    virtual bool SaitDeclarer() const { return false; }
    virtual void DeclarerRegimeTva(const QString& regime, bool debits);
    virtual QStringList DeclarerVentes(const QVector<TxVenteDeclaree>& ventes);
    virtual QStringList DeclarerEncaissements(const QVector<TxEncaissement>& encaissements);
    virtual QString DeclarerVenteInternationale(const TxFacture& facture);
    virtual QStringList DeclarerEncaissementsInternationaux(const QVector<TxEncaissementInternational>& encaissements);
    virtual QString ApercuDeclaration(DateHeure date, const QString& nature);
    virtual QVector<TxDeclaration> Declarations(int64_t& apres, bool& encore);

protected:
    // The exception of an operation the platform does not offer, not raised.
    EPlateformeFe HorsApi(const QString& refuse) const;
};

// The readable error text of a platform's answer body.
QString TexteErreur(const QByteArray& corps);
QString TexteErreur(const QString& corps);

// A received amount split over the VAT rates of an invoice, in proportion of
// each rate's amount VAT included; the parts add up to the amount exactly.
QVector<TxPartEncaissee> RepartirEncaissement(Monnaie montant, const QVector<TxFeTva>& tva);

} // namespace zov
