/*
 * Fills the open database with numbered customers and builds the list source and colour rules used
 * over them. Names, towns, dates and balances are computed from a counter or the row's identifier,
 * with no random draw or current date. The source reads what CreerClientsEssai inserted, so the
 * customers must be created before the list is read.
 */
#include "tests/ui/lists/support/ClientsEssai.h"

#include "core/Connexion.h"

namespace zov::test {

// The loop runs on the server in one statement, which spares a round trip per row; n below 1
// inserts nothing. For I = 7: code C000007, inactive, created 259 days before 30 June 2025,
// "Carrosserie Richard 7", 01679, Mâcon.
void CreerClientsEssai(int n)
{
    Connexion().DansTransaction([&] {
        Connexion().Executer(
            QStringLiteral(
                "EXECUTE BLOCK AS DECLARE I INTEGER = 1; DECLARE ID INTEGER; BEGIN "
                "WHILE (I <= %1) DO BEGIN "
                "INSERT INTO TIERS (CODE, TYPE_TIERS, ACTIF, CREE_LE) VALUES ('C' || LPAD(:I, 6, '0'), 'CLIENT', "
                "MOD(:I, 7) <> 0, DATEADD(-MOD(:I * 37, 3000) DAY TO TIMESTAMP '2025-06-30 10:00:00')) "
                "RETURNING ID_TIERS INTO :ID; "
                "INSERT INTO TIERS_ADRESSES (ID_TIERS, NOM, CODE_POSTAL, VILLE, FACTURATION_PRINCIPALE) VALUES (:ID, "
                "DECODE(MOD(:I, 5), 0, 'Garage ', 1, 'Transports ', 2, 'Carrosserie ', 3, 'Société ', 'Ets ') || "
                "DECODE(MOD(:I * 3, 8), 0, 'Martin', 1, 'Bernard', 2, 'Dubois', 3, 'Thomas', 4, 'Robert', 5, "
                "'Richard', 6, 'Petit', 'Durand') || ' ' || :I, "
                "LPAD(MOD(:I * 97, 95000) + 1000, 5, '0'), "
                "DECODE(MOD(:I, 12), 0, 'Lyon', 1, 'Grenoble', 2, 'Annecy', 3, 'Chambéry', 4, 'Valence', 5, "
                "'Vienne', 6, 'Bourg-en-Bresse', 7, 'Mâcon', 8, 'Villeurbanne', 9, 'Vénissieux', 10, 'Voiron', "
                "'Saint-Étienne'), TRUE); "
                "I = I + 1; END END")
                .arg(n));
    });
}

// The billing test sits in the join, not in WHERE, so a customer without such an address still
// appears. ENCOURS stays below 2500: identifier 1 gives 79.19. The cast drops the time from
// CREE_LE.
std::unique_ptr<TxSourceListe> SourceClientsEssai()
{
    auto s = std::make_unique<TxSourceListe>(
        QStringLiteral("SELECT T.ID_TIERS, T.CODE, A.NOM, A.VILLE, A.CODE_POSTAL, CAST(T.CREE_LE AS DATE) AS CREE_LE, "
                       "CAST(MOD(T.ID_TIERS * 7919, 250000) / 100.0 AS NUMERIC(18, 2)) AS ENCOURS, T.ACTIF "
                       "FROM TIERS T LEFT JOIN TIERS_ADRESSES A ON A.ID_TIERS = T.ID_TIERS "
                       "AND A.FACTURATION_PRINCIPALE IS TRUE WHERE T.TYPE_TIERS = 'CLIENT'"),
        QStringLiteral("ID_TIERS"));
    s->AjouterColonne(QStringLiteral("CODE"), QStringLiteral("Code"), tcTexte, 90)->Protegee = true;
    s->AjouterColonne(QStringLiteral("NOM"), QStringLiteral("Nom"), tcTexte, 220);
    s->AjouterColonne(QStringLiteral("VILLE"), QStringLiteral("Ville"), tcTexte, 140);
    s->AjouterColonne(QStringLiteral("CODE_POSTAL"), QStringLiteral("Code postal"), tcTexte, 90)->TitreCourt =
        QStringLiteral("CP");
    s->AjouterColonne(QStringLiteral("CREE_LE"), QStringLiteral("Créé le"), tcDate, 100);
    TxColonneListe* encours = s->AjouterColonne(QStringLiteral("ENCOURS"), QStringLiteral("Encours"), tcMontant, 110);
    encours->Totalisable = true;
    s->AjouterColonne(QStringLiteral("ACTIF"), QStringLiteral("Actif"), tcBooleen, 60);
    // Codes are padded with zeros, so text order follows creation order.
    s->DefinirTri({{QStringLiteral("CODE"), stCroissant}});
    return s;
}

// The caller owns the rule; fields not set here keep their defaults.
std::unique_ptr<TxRegleCouleur> RegleEssai(const QString& colonne, int op, const QString& valeur, int32_t fond,
                                           int32_t texte, bool gras, int cible)
{
    auto r = std::make_unique<TxRegleCouleur>();
    r->Colonne = colonne;
    r->Operateur = op;
    r->Valeur = valeur;
    r->Fond = fond;
    r->Texte = texte;
    r->Gras = gras;
    r->Cible = cible;
    return r;
}

} // namespace zov::test
