#pragma once
// The old sales documents of a test: header and line tables filled row by
// row on a dossier created as a user creates one, whose customers C001 and
// C002 are taken over before the documents step runs.
#include "core/Connexion.h"
#include "migration/Cible.h"
#include "migration/Documents.h"
#include "migration/Parametres.h"
#include "migration/Tiers.h"
#include "tests/migration/Reprise.h"

namespace zov::test {


using Valeurs = QHash<QString, QVariant>;

inline const QVector<TxColonneAccess> ColonnesEntete = {
    {QStringLiteral("Code"), caTexte},          {QStringLiteral("Type"), caTexte},          {QStringLiteral("Date"), caDate},
    {QStringLiteral("Client"), caTexte},        {QStringLiteral("Nom"), caTexte},           {QStringLiteral("Civilite"), caTexte},
    {QStringLiteral("Adr"), caTexte},           {QStringLiteral("Cp"), caTexte},            {QStringLiteral("Ville"), caTexte},
    {QStringLiteral("Memo"), caMemo},           {QStringLiteral("Immatriculation"), caTexte}, {QStringLiteral("Kilometrage"), caEntier},
    {QStringLiteral("PieceTrans"), caBooleen},  {QStringLiteral("HT1 Piece"), caDecimal},   {QStringLiteral("HT2 MO"), caDecimal},
    {QStringLiteral("TVA1 Piece"), caDecimal},  {QStringLiteral("TotalTTC"), caDecimal},    {QStringLiteral("CalCulTva"), caBooleen},
    {QStringLiteral("PortHT"), caDecimal},      {QStringLiteral("TauxTvaPort"), caDecimal}, {QStringLiteral("Montant Peint"), caDecimal},
    {QStringLiteral("Acompte"), caDecimal},     {QStringLiteral("CODETVA1"), caTexte},      {QStringLiteral("Assureur"), caTexte},
};

inline const QVector<TxColonneAccess> ColonnesLigne = {
    {QStringLiteral("CodeFacture"), caTexte},   {QStringLiteral("NumeroLigne"), caEntier},  {QStringLiteral("TypeLigne"), caTexte},
    {QStringLiteral("LibelleLigne"), caTexte},  {QStringLiteral("CodeArticle"), caTexte},   {QStringLiteral("Quantite"), caDecimal},
    {QStringLiteral("PrixVente"), caDecimal},   {QStringLiteral("Remise"), caDecimal},      {QStringLiteral("TotalLigneHT"), caDecimal},
    {QStringLiteral("Temps Facture"), caDecimal}, {QStringLiteral("TauxTVA"), caDecimal},   {QStringLiteral("Gestion Peinture"), caBooleen},
    {QStringLiteral("Immat"), caTexte},
};

inline QVariantList Rangee(const QVector<TxColonneAccess>& colonnes, const Valeurs& v)
{
    QVariantList l;
    for (const TxColonneAccess& c : colonnes)
        l << v.value(c.Nom);
    return l;
}

// A dossier created as a user creates one, the old customers C001 and C002
// taken over, then the document tables the test fills.
struct Documents : EtapesReprise {
    QHash<QString, TxTableMemoire*> Tables;
    // Run after the customers, before the documents (articles of the lines).
    std::function<void(TxContexte&)> AvantDocuments;

    Documents()
    {
        Ecrire(QStringLiteral("UPDATE OR INSERT INTO TVA (CODE, LIBELLE, TAUX) VALUES ('EXO', 'Exonéré', 0) MATCHING (CODE)"));
        Ecrire(QStringLiteral("INSERT INTO DEPOTS (CODE, LIBELLE, PRINCIPAL) VALUES ('PRINC', 'Principal', TRUE)"));
        Table(QStringLiteral("Tva"), {{QStringLiteral("Code"), caTexte}, {QStringLiteral("Taux"), caDecimal}}).Ajouter({QStringLiteral("N"), 20.0});
    }

    void Entete(const QString& table, Valeurs v)
    {
        if (!v.contains(QStringLiteral("Client")))
            v.insert(QStringLiteral("Client"), QStringLiteral("C001"));
        if (!v.contains(QStringLiteral("Date")))
            v.insert(QStringLiteral("Date"), QDate(2025, 3, 1));
        if (!Tables.contains(table))
            Tables.insert(table, &Table(table, ColonnesEntete));
        Tables[table]->Ajouter(Rangee(ColonnesEntete, v));
    }
    void Ligne(const QString& table, const Valeurs& v, const QVector<TxColonneAccess>& colonnes = ColonnesLigne)
    {
        if (!Tables.contains(table))
            Tables.insert(table, &Table(table, colonnes));
        Tables[table]->Ajouter(Rangee(colonnes, v));
    }

    TxContexte& Lancer(bool demonstration = false)
    {
        TxContexte& c = Ouvrir();
        c.DateReprise = DateHeure::Depuis(2025, 3, 15);
        c.Maintenant = DateHeure::Depuis(MaintenantReprise);
        c.Demonstration = demonstration;
        Connexion().DansTransaction([&] {
            ReprendreParametres(c);
            ReprendreClients(c);
            // The dossier's main depot, which the first step takes from the old workshops.
            if (c.IdDepot == 0)
                c.IdDepot = int32_t(xScalaireEntier(QStringLiteral("SELECT MIN(ID_DEPOT) FROM DEPOTS")));
            if (AvantDocuments)
                AvantDocuments(c);
            ReprendreDocuments(c);
        });
        return c;
    }
    // One more step on the same context (Lancer runs the documents again).
    void Etape(const std::function<void(TxContexte&)>& etape) { EtapesReprise::Lancer(etape); }
    int64_t Id(const QString& lettre, const QString& numero) const { return IdPieceReprise(*Contexte, lettre, numero); }
    QString Champ(const QString& colonne, int64_t id)
    {
        return Texte(QStringLiteral("SELECT COALESCE(CAST(") + colonne + QStringLiteral(" AS VARCHAR(500)), '<nul>') FROM PIECES_VENTE WHERE ID_PIECE = ?"),
                     {QVariant::fromValue(id)});
    }
    bool Resume(const QString& ligne) const { return Rapport.Resume().contains(ligne); }
};

} // namespace zov::test
