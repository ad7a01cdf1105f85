/*
 * Builds one INSERT and one UPDATE from a single list of columns and parameter names, and binds a
 * document line to either of them through the same method. EcrireLignes completes the accounts,
 * renumbers the lines while writing them, then compares the ids written with the ids stored to
 * find what to delete. The line structures are changed in place, which is how new ids, orders and
 * accounts reach the caller. NettoyerRepresentants works in memory and is not called by the write,
 * so it has to run first for its result to be stored.
 */
#include "data/documents/EcritureLignes.h"

#include "core/Connexion.h"
#include "core/Types.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/Zones.h"
#include "data/reference/Comptabilite.h"

#include <QSet>

#include <memory>

namespace zov::TxPiecesVente {

namespace {

// The columns both statements write, by parameter name.
const char* const ColonnesLigne[][2] = {
    {"ORDRE", "ORDRE"},
    {"TYPE_LIGNE", "TL"},
    {"ID_ARTICLE", "ART"},
    {"REFERENCE", "REF"},
    {"LIBELLE", "LIB"},
    {"QUANTITE", "QTE"},
    {"UNITE", "UNI"},
    {"PRIX_UNITAIRE_HT", "PU"},
    {"REMISE", "REM"},
    {"CODE_TVA", "CTVA"},
    {"TAUX_TVA", "TTVA"},
    {"MONTANT_HT", "MHT"},
    {"MONTANT_TVA", "MTVA"},
    {"MONTANT_TTC", "MTTC"},
    {"PRIX_REVIENT", "PR"},
    {"NON_IMPRIMABLE", "NIMP"},
    {"NON_COMPRIS", "NC"},
    {"LIBELLE_RTF", "RTF"},
    {"COMPTE_VENTE", "CPT"},
    {"LONGUEUR", "LON"},
    {"LARGEUR", "LAR"},
    {"EPAISSEUR", "EPA"},
    {"ORDRE_PARENT", "OPAR"},
    {"QUANTITE_COMPOSITION", "QCOMP"},
    {"PRIX_ACHAT", "PA"},
    {"FRAIS_PCT", "FPCT"},
    {"ORIGINE_PRIX", "ORIG"},
    {"ID_TARIF_APPLIQUE", "IDT"},
    {"ID_LIGNE_GAMME_1", "LG1"},
    {"ID_LIGNE_GAMME_2", "LG2"},
    {"ID_PIECE_ORIGINE", "PORIG"},
    {"ID_LIGNE_ORIGINE", "LORIG"},
    {"ID_DEPOT", "DEP"},
    {"SOLDE", "SOL"},
    {"POSTE", "POSTE"},
    {"REFERENCE_FOURNISSEUR", "REFF"},
    {"DESTINATION", "DEST"},
    {"ID_TIERS_DESTINATION", "TDEST"},
    {"ID_PIECE_VENTE_ORIGINE", "PVO"},
    {"ID_LIGNE_VENTE_ORIGINE", "LVO"},
    {"ID_REPRESENTANT", "LREP"},
};

// Columns and parameters are collected in one loop and stay paired: {"TYPE_LIGNE", "TL"} gives the
// column TYPE_LIGNE and the value :TL. RETURNING makes the new ID_LIGNE readable as field 0 after
// execution.
QString SqlInsertion(const QString& table)
{
    QStringList colonnes{QStringLiteral("ID_PIECE")};
    QStringList valeurs{QStringLiteral(":P")};
    for (const auto& c : ColonnesLigne) {
        colonnes << QString::fromLatin1(c[0]);
        valeurs << QLatin1Char(':') + QString::fromLatin1(c[1]);
    }
    return QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + colonnes.join(QStringLiteral(", "))
        + QStringLiteral(") VALUES (") + valeurs.join(QStringLiteral(", ")) + QStringLiteral(") RETURNING ID_LIGNE");
}

// ID_PIECE stands in the WHERE clause and not among the columns set, so an update cannot move a
// line to another document: an id stored under a different document matches no row and returns a
// count of 0.
QString SqlMiseAJour(const QString& table)
{
    QStringList poses;
    for (const auto& c : ColonnesLigne)
        poses << QString::fromLatin1(c[0]) + QStringLiteral(" = :") + QString::fromLatin1(c[1]);
    return QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + poses.join(QStringLiteral(", "))
        + QStringLiteral(" WHERE ID_LIGNE = :ID AND ID_PIECE = :P");
}

QVariant Montant(Monnaie m) { return QVariant::fromValue(m); }

// Binds each parameter named in ColonnesLigne plus :P; the update's :ID is left to the caller. The
// statements are reused from row to row, so a column added to the list needs its binding here as
// well, and an absent value must be bound explicitly rather than skipped, or the previous row's
// value could remain.
void LierLigne(TxRequete& q, qint64 idPiece, const TxLigneVente& l)
{
    q.Lier(QStringLiteral("P"), idPiece);
    q.Lier(QStringLiteral("ORDRE"), l.Ordre);
    q.Lier(QStringLiteral("TL"), l.TypeLigne);
    ParamEntierOuNull(q, QStringLiteral("ART"), l.IdArticle);
    ParamTexteOuNull(q, QStringLiteral("REF"), l.Reference);
    ParamTexteOuNull(q, QStringLiteral("LIB"), l.Libelle);
    q.Lier(QStringLiteral("QTE"), l.Quantite);
    ParamTexteOuNull(q, QStringLiteral("UNI"), l.Unite);
    q.Lier(QStringLiteral("PU"), Montant(l.PrixUnitaireHt));
    q.Lier(QStringLiteral("REM"), l.Remise);
    ParamTexteOuNull(q, QStringLiteral("CTVA"), l.CodeTva);
    q.Lier(QStringLiteral("TTVA"), l.TauxTva);
    q.Lier(QStringLiteral("MHT"), Montant(l.MontantHt));
    q.Lier(QStringLiteral("MTVA"), Montant(l.MontantTva));
    q.Lier(QStringLiteral("MTTC"), Montant(l.MontantTtc));
    q.Lier(QStringLiteral("PR"), Montant(l.PrixRevient));
    q.Lier(QStringLiteral("NIMP"), l.NonImprimable);
    q.Lier(QStringLiteral("NC"), l.NonCompris);
    // Formatted text keeps its blanks; only a blank one is no text.
    q.Lier(QStringLiteral("RTF"), Rogner(l.Rtf).isEmpty() ? QVariant() : QVariant(l.Rtf));
    ParamTexteOuNull(q, QStringLiteral("CPT"), l.CompteVente);
    q.Lier(QStringLiteral("LON"), l.Longueur);
    q.Lier(QStringLiteral("LAR"), l.Largeur);
    q.Lier(QStringLiteral("EPA"), l.Epaisseur);
    ParamEntierOuNull(q, QStringLiteral("OPAR"), l.OrdreParent);
    q.Lier(QStringLiteral("QCOMP"), l.QuantiteComposition);
    q.Lier(QStringLiteral("PA"), Montant(l.PrixAchat));
    q.Lier(QStringLiteral("FPCT"), l.FraisPourcent);
    // A blank price origin is stored as "BASE", so the column does not receive an empty text from
    // here.
    const QString origine = Rogner(l.OriginePrix);
    q.Lier(QStringLiteral("ORIG"), origine.isEmpty() ? QStringLiteral("BASE") : origine);
    ParamEntierOuNull(q, QStringLiteral("IDT"), l.IdTarifApplique);
    ParamEntierOuNull(q, QStringLiteral("LG1"), l.IdLigneGamme1);
    ParamEntierOuNull(q, QStringLiteral("LG2"), l.IdLigneGamme2);
    ParamIdOuNull(q, QStringLiteral("PORIG"), l.IdPieceOrigine);
    ParamIdOuNull(q, QStringLiteral("LORIG"), l.IdLigneOrigine);
    ParamEntierOuNull(q, QStringLiteral("DEP"), l.IdDepot);
    q.Lier(QStringLiteral("SOL"), l.Solde);
    // An empty code stays an empty text.
    q.Lier(QStringLiteral("POSTE"), Rogner(l.Poste));
    ParamTexteOuNull(q, QStringLiteral("REFF"), l.ReferenceFournisseur);
    ParamTexteOuNull(q, QStringLiteral("DEST"), l.Destination);
    ParamEntierOuNull(q, QStringLiteral("TDEST"), l.IdTiersDestination);
    ParamIdOuNull(q, QStringLiteral("PVO"), l.IdPieceVenteOrigine);
    ParamIdOuNull(q, QStringLiteral("LVO"), l.IdLigneVenteOrigine);
    ParamEntierOuNull(q, QStringLiteral("LREP"), l.IdRepresentant);
}

} // namespace

void NettoyerRepresentants(TxPieceVente& piece)
{
    const bool achat = piece.EstAchat();
    for (TxLigneVente& l : piece.Lignes) {
        // The value 0 stands for no representative of its own. With 7 on the header of a sales
        // document, an article line holding 7 is cleared and one holding 9 keeps it.
        if (achat || !(l.EstArticle() || l.EstRemise()) || l.IdRepresentant == piece.IdRepresentant)
            l.IdRepresentant = 0;
    }
}

void EcrireLignes(qint64 idPiece, QVector<TxLigneVente>& lignes)
{
    TxConnexion& c = Connexion();
    const bool achat = EstIdAchat(idPiece);
    const QString table = TableLignesDeId(idPiece);

    // A length of 0 or less imposes nothing. The accounts are treated in a pass of their own, so a
    // refused one raises its error before this method has written any row.
    const int32_t longueur = TxComptabilite::LongueurImposee();
    if (longueur > 0) {
        for (qsizetype i = 0; i < lignes.size(); ++i) {
            TxLigneVente& l = lignes[i];
            if (Rogner(l.CompteVente).isEmpty())
                continue;
            // The message names the line by its position in the list, counted from 1, and not by
            // its order number, which may still change below.
            l.CompteVente = TxComptabilite::ImposerLongueur(
                longueur, l.CompteVente, Format(Traduire(QStringLiteral("Ligne %d, le compte")), {int(i + 1)}));
        }
    }

    // The extra field definitions are read once for the whole document; an empty list switches off
    // their writing in the loop.
    const QString emplacement = TxZones::EmplacementLigne(achat);
    QVector<TxZone> zones;
    if (TxZones::Disponible())
        zones = TxZones::PourEmplacement(emplacement);

    // Parent orders refer to the numbers as they arrived, while the loop overwrites Ordre line by
    // line. This copy keeps the arrival numbers, at the same indexes as the lines.
    QVector<int32_t> ordresVenus;
    ordresVenus.reserve(lignes.size());
    for (const TxLigneVente& l : lignes)
        ordresVenus << l.Ordre;

    // One prepared statement each, bound again for every row.
    std::unique_ptr<TxRequete> insertion;
    std::unique_ptr<TxRequete> miseAJour;
    QSet<qint64> ecrites;
    ecrites.reserve(lignes.size());
    int32_t compteur = 0;
    for (qsizetype i = 0; i < lignes.size(); ++i) {
        TxLigneVente& l = lignes[i];
        if (l.EstBlanche())
            continue;
        // Orders end up strictly increasing over the written lines, with gaps kept and duplicates
        // pushed forward: 1, 1, 5, 0 becomes 1, 2, 5, 6.
        compteur = std::max(compteur + 1, l.Ordre);
        l.Ordre = compteur;
        if (l.OrdreParent > 0) {
            // A parent is looked for among earlier lines, whose new order is already known; the
            // first match wins, and without a match the value stays. Orders 3, 3, 4, 5 become 3,
            // 4, 5, 6, so a last line with parent 4 now points to 5. Searching the new numbers
            // instead would attach it to the second line.
            for (qsizetype j = 0; j < i; ++j) {
                if (ordresVenus[j] == l.OrdreParent) {
                    l.OrdreParent = lignes[j].Ordre;
                    break;
                }
            }
        }
        if (l.Id < 1) {
            if (!insertion)
                insertion = c.Requete(SqlInsertion(table));
            LierLigne(*insertion, idPiece, l);
            insertion->Executer();
            // The id is put back into the line at once: the extra fields and the final comparison
            // both need it, and a later save will then update this row instead of inserting it
            // again.
            l.Id = insertion->Champ(0).Entier64();
        } else {
            if (!miseAJour)
                miseAJour = c.Requete(SqlMiseAJour(table));
            LierLigne(*miseAJour, idPiece, l);
            miseAJour->Lier(QStringLiteral("ID"), l.Id);
            // No row touched means that the id is no longer stored under this document; the
            // exception stops the save rather than losing the line silently.
            if (miseAJour->Executer() == 0)
                throw EZov(Traduire(QStringLiteral("Une ligne de ce document a été retirée par un autre poste. "
                                                   "Rechargez le document avant d'enregistrer.")));
        }
        if (!zones.isEmpty())
            TxZones::Ecrire(emplacement, l.Id, zones, TxZones::ValeursDesZones(zones, l.Zones));
        ecrites.insert(l.Id);
    }

    // With no line written, because the list is empty or holds blank lines alone, all stored lines
    // of the document go in one statement.
    if (ecrites.isEmpty()) {
        c.Executer(QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE ID_PIECE = ?"), {idPiece});
        return;
    }
    // The stored ids first, then one delete per line gone: no id list ever
    // reaches the engine's limit on IN lists.
    QVector<qint64> retirees;
    {
        // The ids are collected in a block of their own, so this query is released before rows are
        // deleted from the table it reads.
        auto q = c.Requete(QStringLiteral("SELECT ID_LIGNE FROM ") + table + QStringLiteral(" WHERE ID_PIECE = ?"));
        q->Lier(0, idPiece);
        for (bool l = q->Ouvrir(); l; l = q->Suivant()) {
            const qint64 id = q->Champ(0).Entier64();
            if (!ecrites.contains(id))
                retirees << id;
        }
    }
    if (retirees.isEmpty())
        return;
    // The line id is enough here, since the ids come from the query restricted to this document.
    auto suppression = c.Requete(QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE ID_LIGNE = ?"));
    for (qint64 id : std::as_const(retirees)) {
        suppression->Lier(0, id);
        suppression->Executer();
    }
}

} // namespace zov::TxPiecesVente
