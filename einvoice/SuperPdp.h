#pragma once
// The SUPER PDP connector: its REST interface under "/v1.beta", with the
// application's credentials or with the dossier's one-click vault. Both
// environments share the base address; the platform tells which one a set
// of credentials belongs to (the company's "env").
#include "einvoice/PlateformeHttp.h"

#include <QJsonObject>

namespace zov {

class TxSuperPdp : public TxPlateformeHttp {
public:
    // Credentials mode; raises when the identifier or the secret is blank.
    TxSuperPdp(const QString& clientId, const QString& secret, const QString& base);
    // One-click mode; the object owns the vault.
    static std::unique_ptr<TxSuperPdp> CreerAccord(const QString& clientId, std::unique_ptr<TxCoffreJeton> coffre,
                                                   const QString& base);

    QString Nom() const override { return QStringLiteral("SUPER PDP"); }
    QString Entreprise() override;
    bool EstBacASable() const override;
    TxRapportPlateforme Controler(const QByteArray& octets, const QString& nomFichier) override;
    QString Envoyer(const QByteArray& octets, const QString& syntaxe, const QString& reference) override;
    QVector<TxEvenementPlateforme> Evenements(int64_t& repere, bool& encore) override;
    QString Encaisser(const QString& idFacture, const TxEncaissement& encaissement) override;
    QVector<TxEntreeAnnuaire> Annuaire(const QString& siren) override;

    // E-reporting: the company's VAT regime, its sales to private customers
    // and their receipts, its international sales and their receipts, and
    // the declarations the platform builds from them. Each item is checked
    // while the body is built: the first bad one stops the call unsent.
    bool SaitDeclarer() const override { return true; }
    void DeclarerRegimeTva(const QString& regime, bool debits) override;
    QStringList DeclarerVentes(const QVector<TxVenteDeclaree>& ventes) override;
    QStringList DeclarerEncaissements(const QVector<TxEncaissement>& encaissements) override;
    QString DeclarerVenteInternationale(const TxFacture& facture) override;
    QStringList DeclarerEncaissementsInternationaux(const QVector<TxEncaissementInternational>& encaissements) override;
    QString ApercuDeclaration(DateHeure date, const QString& nature) override;
    QVector<TxDeclaration> Declarations(int64_t& apres, bool& encore) override;

    QString Base() const { return FBase; }

    // The lines of one event read from its JSON object (dates in local time);
    // raises when created_at is not an ISO 8601 date-time.
    static TxEvenementPlateforme LireEvenement(const QJsonObject& o);
    // "0225:123456789_X" gives ("0225", "123456789_X"); no colon: scheme 0225.
    static QPair<QString, QString> SchemaEtAdresse(const QString& identifiant);
    // The request body of the paid status.
    static QByteArray CorpsEncaissement(qint64 idFacture, const TxEncaissement& encaissement);
    // The request bodies of the e-reporting calls (raise on a bad item).
    static QByteArray CorpsVentes(const QVector<TxVenteDeclaree>& ventes);
    static QByteArray CorpsVenteInternationale(const TxFacture& facture);
    // One declaration read from its JSON object: the latest event gives its
    // state, the later one in the array between events of the same date.
    static TxDeclaration LireDeclaration(const QJsonObject& o);

private:
    TxSuperPdp(const QString& clientId, std::unique_ptr<TxCoffreJeton> coffre, const QString& base);
    QJsonObject ObjetJson(const QByteArray& methode, const QString& chemin, const QByteArray& corps,
                          const QString& objet);
    // POST of an e-reporting body; the recorded ids, by position.
    QStringList IdsEnregistres(const QString& chemin, const QByteArray& corps, const QString& objet);

    QString FBase;
    QString FEnv;
    QString FEntreprise;
    bool FEntrepriseLue = false;
};

// Query values: space as "+", every byte of the UTF-8 form outside letters,
// digits and ! $ ' ( ) * - . @ _ as "%XX".
QString EncoderFormulaire(const QString& texte);
// An amount as "0.00", a rate as "0.0##" (point, no grouping).
QString TexteMontantJson(Monnaie montant);
QString TexteTauxJson(double taux);
// An ISO 8601 date-time in local time; raises EZov when it does not read.
DateHeure LireDateIso(const QString& texte);

} // namespace zov
