#pragma once
// What the steps of one run share: its options, report and source, the
// counters, the maps from old codes to the new ids that earlier steps made
// and later steps read, the VAT codes, and one way to write a record that
// the target may refuse without risking the whole run.
#include "migration/Commun.h"
#include "migration/Source.h"
#include "platform/rtl/DateHeure.h"

#include <QHash>
#include <QSet>

#include <memory>

namespace zov {

struct TxEtatDocuments;

struct TxArticleRepris {
    int32_t Id = 0;
    QString TypeArticle;
    QString Nature;
    QString Libelle;
};

struct TxVehiculeRepris {
    int32_t Id = 0;
    int32_t IdClient = 0;
    QString Immat;
    QString Marque;
    QString Modele;
    QString Vin;
};

struct TxModeleRepris {
    int32_t IdMarque = 0;
    int32_t IdModele = 0;
    QString Marque;
    QString Modele;
};

class TxContexte {
public:
    // Today's date and its cut-off; the engine then applies the options.
    TxContexte(TxRapport& rapport, TxSource& source, DateHeure aujourdhui = DateHeure::Aujourdhui());
    TxContexte(const TxContexte&) = delete;
    TxContexte& operator=(const TxContexte&) = delete;

    TxRapport& Rapport;
    TxSource& Source;
    TxCompteursNommes Nb;
    bool Appliquer = false;
    bool Demonstration = false;
    DateHeure DateReprise;
    // The run's clock when it started: the day planned work is noted, the
    // creation time of an article the old product left undated.
    DateHeure Maintenant;
    DateHeure EpurerJusquau; // 0: none
    QSet<QString> SansStock;
    QStringList SansStockOrdre; // the same codes, in the order given

    // Keys as the steps that fill them normalise them (upper-cased old codes,
    // "F|" for suppliers, "P|", "M|", "F|" for articles).
    QHash<QString, int32_t> Clients;
    // Old customer codes, as written, that differ from an earlier one only
    // by case: the customer made for each under the next free code.
    QHash<QString, int32_t> ClientsRenommes;
    QHash<QString, TxArticleRepris> Articles;
    // The same for old article codes, as written after their kind's prefix,
    // that differ from an earlier one of the kind only by case.
    QHash<QString, TxArticleRepris> ArticlesRenommes;
    QHash<QString, TxVehiculeRepris> Vehicules;
    QHash<QString, TxModeleRepris> Modeles;
    QHash<QString, QString> TvaParTaux; // "20.0000" to a target code
    QHash<QString, double> TauxDuCode;
    QHash<QString, QString> Modes;
    QHash<QString, int32_t> Ateliers;
    QHash<QString, int32_t> Peintures;
    QHash<QString, QString> FamillesArticle;
    QHash<QString, QString> FamillesClient;
    QHash<QString, QString> Pays;
    int32_t IdDepot = 0;
    int32_t ProchainArticle = 0;
    // What the documents step leaves for the stock step and the end checks.
    std::shared_ptr<TxEtatDocuments> Documents;

    int32_t Refus() const { return FRefus; }
    // The customer of an old code (0: none): the one made for that very
    // spelling under another code, else the one of its upper-cased code.
    int32_t IdClient(const QString& ancien) const;
    // The article of an old code of a kind ("P|", "M|", "F|"): the one made
    // for that very spelling under another code, else the one of its
    // upper-cased code; null when none.
    const TxArticleRepris* Article(const QString& prefixe, const QString& ancien) const;

    // Writes one record under a savepoint of its own: a refusal of the
    // target (any exception of the program's family) leaves nothing of it,
    // is counted and named in the journal, and the run goes on.
    bool Tenter(const QString& quoi, const std::function<void()>& action);
    // The target's code for a rate, made (inactive) when there is none.
    QString CodeTva(double taux);
    // For a record that stays in use: the old rates of 19.6 and 7 become
    // today's 20 and 10.
    QString CodeTvaFiche(double taux);
    double Taux(const QString& codeTva) const { return TauxDuCode.value(codeTva, 0); }

    // 31 December of the year two years before the date's.
    static DateHeure CoupureParDefaut(DateHeure date);

private:
    int32_t FRefus = 0;
};

// A message on one line: CR LF and lone line breaks become blanks.
QString xSurUneLigne(const QString& s);

} // namespace zov
