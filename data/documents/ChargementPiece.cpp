/*
 * Builds a document record in memory from its stored rows, on the sales or the purchase side
 * according to the id. Charger reads the header with one joined query, then completes the record
 * step by step: lines, typed due dates and, on the sales side only, vehicles, ingredients,
 * workshop data and a module hook. Lecteur turns the columns of the current row into texts,
 * amounts and dates for the header, line and list readers. Two function-local statics hold the
 * readers installed by other data; each is tested before it is called, so one that was not
 * installed is simply skipped.
 */
#include "data/documents/ChargementPiece.h"

#include "core/Connexion.h"
#include "core/Types.h"
#include "core/Zones.h"
#include "data/documents/CrochetsModules.h"
#include "data/documents/IngredientsPiece.h"
#include "data/documents/ReparationPiece.h"
#include "data/documents/TvaPiece.h"

#include <QHash>

namespace zov::TxPiecesVente {

namespace {

// Holds the installed vehicle readers. The static is created on the first call, so installing at
// program start does not depend on the order in which globals are initialised. The same reference
// serves to install and to read.
TxLecturesVehiculesPiece& LecturesVehicules()
{
    static TxLecturesVehiculesPiece l;
    return l;
}

// Same arrangement as for the vehicles; an empty function here means that no typed due dates are
// read.
TxLectureEcheancesSaisies& LectureEcheances()
{
    static TxLectureEcheancesSaisies l;
    return l;
}

// Field reads of the current row by column name; NULL reads as 0, empty or false.
class Lecteur {
public:
    // Keeps a reference, not a copy: the query must outlive the reader. Columns are looked up at
    // each call, so one reader built before the query is opened serves every row of a loop.
    explicit Lecteur(const TxRequete& q) : FQ(q) {}
    TxChamp C(const char* nom) const { return FQ.Champ(QString::fromLatin1(nom)); }
    // Trims, which suits codes, names and numbers. Brut below keeps the text as stored, for
    // labels, addresses, notes and RTF, where leading blanks and line ends belong to the content.
    QString Texte(const char* nom) const { return Rogner(C(nom).Texte()); }
    QString Brut(const char* nom) const { return C(nom).Texte(); }
    int32_t Entier(const char* nom) const { return C(nom).Entier(); }
    qint64 Id64(const char* nom) const { return C(nom).Entier64(); }
    double Reel(const char* nom) const { return C(nom).Double(); }
    Monnaie Montant(const char* nom) const { return C(nom).Devise(); }
    // The default applies to a NULL column: false unless the caller passes another value, as the
    // article's active flag does.
    bool Oui(const char* nom, bool defaut = false) const { return C(nom).Booleen(defaut); }
    // Drops the time of day, so document dates compare as whole days; Moment keeps it for the
    // creation, change and validation stamps.
    DateHeure Jour(const char* nom) const { return C(nom).Date().SansHeure(); }
    DateHeure Moment(const char* nom) const { return C(nom).Date(); }

private:
    const TxRequete& FQ;
};

// Reads one address block whose columns share a prefix: with "FACT_" the name comes from FACT_NOM,
// with "LIVR_" from LIVR_NOM. A column added to one block must exist in the other as well.
void LireAdresse(const Lecteur& l, const char* prefixe, TxAdressePiece& a)
{
    const QByteArray p(prefixe);
    // Returns a QByteArray by value, so the temporary lives until the end of the statement that
    // passes its constData() on. The explicit type also prevents a lazy concatenation object from
    // being returned when Qt's string builder is enabled.
    auto col = [&](const char* suffixe) { return QByteArray(p + suffixe); };
    a.Civilite = l.Texte(col("CIVILITE").constData());
    a.Nom = l.Texte(col("NOM").constData());
    a.Adresse = l.Brut(col("ADRESSE").constData());
    a.CodePostal = l.Texte(col("CODE_POSTAL").constData());
    a.Ville = l.Texte(col("VILLE").constData());
    a.Pays = l.Texte(col("PAYS").constData());
    a.IdContact = l.Entier(col("ID_CONTACT").constData());
    a.Contact = l.Texte(col("CONTACT").constData());
}

// Copies the header row by column name, so each name read here must be in the table or be an alias
// of the query in Charger. It leaves Existant and the lines alone; Charger fills them.
void LireEnTete(const Lecteur& l, TxPieceVente& p)
{
    p.Id = l.Id64("ID_PIECE");
    p.TypePiece = l.Texte("TYPE_PIECE");
    p.Numero = l.Texte("NUMERO");
    p.Indice = l.Entier("INDICE");
    // Versions count from 1: a NULL or 0 in the row becomes the first version, which is shown
    // without a suffix.
    if (p.Indice <= 0)
        p.Indice = 1;
    p.DatePiece = l.Jour("DATE_PIECE");
    p.DateValidite = l.Jour("DATE_VALIDITE");
    p.IdTiers = l.Entier("ID_TIERS");
    p.Etat = l.Texte("ETAT");
    p.ReferenceClient = l.Texte("REFERENCE_CLIENT");
    p.Objet = l.Texte("OBJET");
    LireAdresse(l, "FACT_", p.Facturation);
    LireAdresse(l, "LIVR_", p.Livraison);
    p.CategorieVente = l.Texte("CATEGORIE_VENTE");
    p.TypeTarif = l.Texte("TYPE_TARIF");
    p.ModeReglement = l.Texte("MODE_REGLEMENT");
    p.Devise = l.Texte("DEVISE");
    p.IdRepresentant = l.Entier("ID_REPRESENTANT");
    p.IdTransporteur = l.Entier("ID_TRANSPORTEUR");
    p.IdClasseur = l.Entier("ID_CLASSEUR");
    p.IdDepot = l.Entier("ID_DEPOT");
    p.IdTiersPayeur = l.Entier("ID_TIERS_PAYEUR");
    p.NbColis = l.Entier("NB_COLIS");
    p.RemisePied = l.Reel("REMISE_PIED");
    p.EscomptePied = l.Reel("ESCOMPTE_PIED");
    p.AcompteTaux = l.Reel("ACOMPTE_TAUX");
    p.PortHt = l.Montant("PORT_HT");
    p.FraisHt = l.Montant("FRAIS_HT");
    p.Acompte = l.Montant("ACOMPTE");
    p.RemisePiedMontant = l.Montant("REMISE_PIED_MONTANT");
    p.PortCodeTva = l.Texte("PORT_CODE_TVA");
    p.FraisCodeTva = l.Texte("FRAIS_CODE_TVA");
    p.Libres[0].Libelle = l.Texte("LIBRE1_LIBELLE");
    p.Libres[0].Taux = l.Reel("LIBRE1_TAUX");
    p.Libres[0].Montant = l.Montant("LIBRE1_MONTANT");
    p.Libres[0].CodeTva = l.Texte("LIBRE1_CODE_TVA");
    p.Libres[1].Libelle = l.Texte("LIBRE2_LIBELLE");
    p.Libres[1].Taux = l.Reel("LIBRE2_TAUX");
    p.Libres[1].Montant = l.Montant("LIBRE2_MONTANT");
    p.Libres[1].CodeTva = l.Texte("LIBRE2_CODE_TVA");
    p.TotalBrutHt = l.Montant("TOTAL_BRUT_HT");
    p.TotalHtLignes = l.Montant("TOTAL_HT_LIGNES");
    p.TotalRemisePied = l.Montant("TOTAL_REMISE_PIED");
    p.TotalEscompte = l.Montant("TOTAL_ESCOMPTE");
    p.TotalHtNet = l.Montant("TOTAL_HT_NET");
    p.TotalTva = l.Montant("TOTAL_TVA");
    p.TotalTtc = l.Montant("TOTAL_TTC");
    p.NetAPayer = l.Montant("NET_A_PAYER");
    p.Note = l.Brut("NOTE");
    p.IdPieceOrigine = l.Id64("ID_PIECE_ORIGINE");
    p.IdUtilisateur = l.Entier("ID_UTILISATEUR");
    p.CreeLe = l.Moment("CREE_LE");
    p.ModifieLe = l.Moment("MODIFIE_LE");
    p.VersionLigne = l.Entier("VERSION_LIGNE");
    p.ValideLe = l.Moment("VALIDE_LE");
    p.SuiviLe = l.Moment("SUIVI_LE");
    p.ValideeLe = l.Moment("VALIDEE_LE");
    // From here some names are aliases of joined tables: T_NOM is the name on the main billing
    // address, or the third party's code when there is none; U_NOM and V_NOM fall back from name
    // to code to empty.
    p.CodeTiers = l.Texte("T_CODE");
    p.NomTiers = l.Texte("T_NOM");
    p.NomUtilisateur = l.Texte("U_NOM");
    p.IdValideePar = l.Entier("ID_VALIDEE_PAR");
    p.NomValideePar = l.Texte("V_NOM");
    p.Suivi = l.Texte("SUIVI");
    p.SuiviNote = l.Texte("SUIVI_NOTE");
    p.DateLivraison = l.Jour("DATE_LIVRAISON");
    p.DateEcheance = l.Jour("DATE_ECHEANCE");
    p.PeriodeProchaine = l.Jour("PERIODE_PROCHAINE");
    p.PeriodeFin = l.Jour("PERIODE_FIN");
    p.PeriodeDerniere = l.Jour("PERIODE_DERNIERE");
    p.PeriodeDu = l.Jour("PERIODE_DU");
    p.PeriodeAu = l.Jour("PERIODE_AU");
    p.DateDocumentFournisseur = l.Jour("DATE_DOCUMENT_FOURNISSEUR");
    p.NatureAvoir = l.Texte("NATURE_AVOIR");
    p.Periodicite = l.Texte("PERIODICITE");
    p.PeriodeCible = l.Texte("PERIODE_CIBLE");
    p.CategorieAchat = l.Texte("CATEGORIE_ACHAT");
    p.ReferenceFournisseur = l.Texte("REFERENCE_FOURNISSEUR");
    p.ModeLivraison = l.Texte("MODE_LIVRAISON");
    p.AcomptesFactures = l.Montant("ACOMPTES_FACTURES");
    p.NumeroOrigine = l.Texte("NUMERO_ORIGINE");
    // Read through aliases because P.* already returns columns named TVA_FORCEE and
    // TOTAL_TVA_FORCE; the aliased ones have their NULLs replaced by false and 0.
    p.TvaForcee = l.Oui("TVA_FORCEE_LUE");
    p.TotalTvaForce = l.Montant("TOTAL_TVA_FORCE_LU");
}

// One row of the lines query, range label and barcode included.
void LireLigne(const Lecteur& l, TxLigneVente& g)
{
    // Cleared first so that nothing from an earlier use of the record survives in a member that
    // the row does not fill.
    g.Vider();
    g.Id = l.Id64("ID_LIGNE");
    g.TypeLigne = l.Texte("TYPE_LIGNE");
    g.IdArticle = l.Entier("ID_ARTICLE");
    g.Reference = l.Texte("REFERENCE");
    g.Libelle = l.Brut("LIBELLE");
    g.Quantite = l.Reel("QUANTITE");
    g.Unite = l.Texte("UNITE");
    g.PrixUnitaireHt = l.Montant("PRIX_UNITAIRE_HT");
    g.Remise = l.Reel("REMISE");
    g.CodeTva = l.Texte("CODE_TVA");
    g.TauxTva = l.Reel("TAUX_TVA");
    g.MontantHt = l.Montant("MONTANT_HT");
    g.MontantTva = l.Montant("MONTANT_TVA");
    g.MontantTtc = l.Montant("MONTANT_TTC");
    g.PrixRevient = l.Montant("PRIX_REVIENT");
    g.Ordre = l.Entier("ORDRE");
    g.NonImprimable = l.Oui("NON_IMPRIMABLE");
    g.NonCompris = l.Oui("NON_COMPRIS");
    g.Rtf = l.Brut("LIBELLE_RTF");
    g.CompteVente = l.Texte("COMPTE_VENTE");
    g.TypeArticle = l.Texte("A_TYPE_ARTICLE");
    g.PoidsUnitaire = l.Reel("A_POIDS_NET");
    g.Longueur = l.Reel("LONGUEUR");
    g.Largeur = l.Reel("LARGEUR");
    g.Epaisseur = l.Reel("EPAISSEUR");
    g.OrdreParent = l.Entier("ORDRE_PARENT");
    g.QuantiteComposition = l.Reel("QUANTITE_COMPOSITION");
    g.PrixAchat = l.Montant("PRIX_ACHAT");
    g.FraisPourcent = l.Reel("FRAIS_PCT");
    // A line without an article, or whose article has no flag, counts as active; the query's
    // COALESCE gives the same answer.
    g.ArticleActif = l.Oui("A_ACTIF", true);
    g.OriginePrix = l.Texte("ORIGINE_PRIX");
    g.IdTarifApplique = l.Entier("ID_TARIF_APPLIQUE");
    g.IdLigneGamme1 = l.Entier("ID_LIGNE_GAMME_1");
    g.IdLigneGamme2 = l.Entier("ID_LIGNE_GAMME_2");
    g.IdPieceOrigine = l.Id64("ID_PIECE_ORIGINE");
    g.IdLigneOrigine = l.Id64("ID_LIGNE_ORIGINE");
    g.QuantiteTransformee = l.Reel("QUANTITE_TRANSFORMEE");
    g.IdDepot = l.Entier("ID_DEPOT");
    g.Solde = l.Oui("SOLDE");
    g.Poste = l.Texte("POSTE");
    g.ReferenceFournisseur = l.Texte("REFERENCE_FOURNISSEUR");
    g.Destination = l.Texte("DESTINATION");
    g.IdTiersDestination = l.Entier("ID_TIERS_DESTINATION");
    g.IdPieceVenteOrigine = l.Id64("ID_PIECE_VENTE_ORIGINE");
    g.IdLigneVenteOrigine = l.Id64("ID_LIGNE_VENTE_ORIGINE");
    g.IdRepresentant = l.Entier("ID_REPRESENTANT");
    // The label joins the variant names: "Rouge" and "XL" give "Rouge / XL", the first alone gives
    // "Rouge". A second variant without a first one gives no label.
    if (g.IdLigneGamme1 > 0) {
        g.LibelleGamme = l.Texte("G1_NOM");
        if (g.IdLigneGamme2 > 0)
            g.LibelleGamme += QStringLiteral(" / ") + l.Texte("G2_NOM");
    }
    // The barcode of the exact variant combination wins; the article's own code only fills the
    // gap.
    g.CodeBarre = l.Texte("CB_CODE_BARRE");
    if (g.CodeBarre.isEmpty())
        g.CodeBarre = l.Texte("A_CODE_BARRE");
}

// Extra-field values of every line of the document, read in one query.
void LireZonesLignes(qint64 id, QVector<TxLigneVente>& lignes)
{
    // An empty document or an unavailable extra-field store costs no query. The lines then keep
    // the empty values they were cleared with.
    if (lignes.isEmpty() || !TxZones::Disponible())
        return;
    // Sales lines and purchase lines have separate sets of extra fields, chosen from the document
    // id.
    const QString emplacement = TxZones::EmplacementLigne(EstIdAchat(id));
    const QVector<TxZone> zones = TxZones::PourEmplacement(emplacement);
    if (zones.isEmpty())
        return;
    // One read for the whole document, keyed by line id, instead of one per line.
    const QHash<qint64, TxValeursZones> valeurs =
        TxZones::LireValeursDe(emplacement, QStringLiteral("ID_PIECE"), id, zones);
    // Matched on the stored line id, so the ids must have been read before this runs. A line
    // without stored values is left as it is.
    for (TxLigneVente& l : lignes) {
        const auto v = valeurs.constFind(l.Id);
        if (v != valeurs.constEnd())
            l.Zones = v.value();
    }
}

} // namespace

// Replaces the whole pair of readers, so a caller that sets only one of them empties the other.
void DefinirLecturesVehicules(const TxLecturesVehiculesPiece& lectures) { LecturesVehicules() = lectures; }

void DefinirLectureEcheancesSaisies(const TxLectureEcheancesSaisies& lecture) { LectureEcheances() = lecture; }

TxPieceVente Charger(qint64 id)
{
    TxPieceVente p;
    p.Vider();
    if (id <= 0)
        return p;
    // The id alone tells which table holds the document. The origin is joined from the same table,
    // so an origin number is found only on the document's own side.
    const QString table = TableDeId(id);
    {
        // The joins are all LEFT, so a missing third party, user or origin leaves blanks instead
        // of hiding the document. The origin number falls back to ORIGINE_PURGEE when the origin
        // row is gone, and takes a suffix above version 1: number 250 at version 3 gives 250.03.
        auto q = Connexion().RequeteGardee(
            QStringLiteral(
                "SELECT P.*, T.CODE AS T_CODE, COALESCE(A.NOM, T.CODE) AS T_NOM, "
                "COALESCE(U.NOM, U.CODE, '') AS U_NOM, COALESCE(V.NOM, V.CODE, '') AS V_NOM, "
                "COALESCE(O.NUMERO, P.ORIGINE_PURGEE, '') || "
                "CASE WHEN COALESCE(O.INDICE, 1) > 1 THEN '.' || LPAD(O.INDICE, 2, '0') ELSE '' END AS NUMERO_ORIGINE, "
                "COALESCE(P.TVA_FORCEE, FALSE) AS TVA_FORCEE_LUE, COALESCE(P.TOTAL_TVA_FORCE, 0) AS TOTAL_TVA_FORCE_LU "
                "FROM %1 P "
                "LEFT JOIN TIERS T ON T.ID_TIERS = P.ID_TIERS "
                "LEFT JOIN TIERS_ADRESSES A ON A.ID_TIERS = P.ID_TIERS AND A.FACTURATION_PRINCIPALE "
                "LEFT JOIN UTILISATEURS U ON U.ID_UTILISATEUR = P.ID_UTILISATEUR "
                "LEFT JOIN UTILISATEURS V ON V.ID_UTILISATEUR = P.ID_VALIDEE_PAR "
                "LEFT JOIN %1 O ON O.ID_PIECE = P.ID_PIECE_ORIGINE "
                "WHERE P.ID_PIECE = ?")
                .arg(table));
        q->Lier(0, id);
        if (!q->Ouvrir())
            return p;
        LireEnTete(Lecteur(*q), p);
    }
    // The header query has gone out of scope by now, before the further reads. At this step the
    // record holds the header only; its lines come just after.
    CompleterTvaFrais(p);
    // Set only once a header row has been read, so both early returns above leave it false and
    // callers can test it.
    p.Existant = true;
    p.Lignes = LignesDuDocument(id);
    const bool achat = EstIdAchat(id);
    // Only invoices, deposits and their credit notes carry typed due dates, and the type tests
    // rely on the header already being read.
    if ((p.EstFacture() || p.EstAcompte() || p.EstAvoir() || p.EstAvoirAcompte()) && LectureEcheances())
        p.EcheancesSaisies = LectureEcheances()(p.EstAchat(), id);
    // A purchase document ends here: the vehicle, ingredient and workshop reads, and the module
    // hook, apply to sales only.
    if (achat)
        return p;
    if (LecturesVehicules().Vehicules)
        p.Vehicules = LecturesVehicules().Vehicules(id);
    // Planned work and section titles are read only when the document has vehicles, and the
    // sections come last because the vehicles and work must already be in the record.
    if (!p.Vehicules.isEmpty()) {
        if (LecturesVehicules().Travaux)
            p.Travaux = LecturesVehicules().Travaux(id);
        p.ChargerSections();
    }
    ChargerIngredientsPiece(p);
    ChargerReparation(p);
    // Runs last so that a module receives the record with all of its parts in place.
    if (xModuleApresChargement)
        xModuleApresChargement(p);
    return p;
}

QVector<TxLigneVente> LignesDuDocument(qint64 id)
{
    QVector<TxLigneVente> r;
    if (id <= 0)
        return r;
    // Articles, variants and combinations are LEFT joined, so free text lines and lines whose
    // article is gone still come back. A combination matches on the article and both variants,
    // with a missing second variant compared as 0. ID_LIGNE settles equal ORDRE values, which
    // keeps the order stable between loads.
    auto q = Connexion().RequeteGardee(
        QStringLiteral(
            "SELECT L.ID_LIGNE, L.TYPE_LIGNE, L.ID_ARTICLE, L.REFERENCE, L.LIBELLE, L.QUANTITE, L.UNITE, "
            "L.PRIX_UNITAIRE_HT, L.REMISE, L.CODE_TVA, L.TAUX_TVA, L.MONTANT_HT, L.MONTANT_TVA, L.MONTANT_TTC, "
            "L.PRIX_REVIENT, L.ORDRE, L.NON_IMPRIMABLE, L.NON_COMPRIS, L.LIBELLE_RTF, L.COMPTE_VENTE, "
            "A.TYPE_ARTICLE AS A_TYPE_ARTICLE, COALESCE(A.POIDS_NET, 0) AS A_POIDS_NET, "
            "L.LONGUEUR, L.LARGEUR, L.EPAISSEUR, L.ORDRE_PARENT, L.QUANTITE_COMPOSITION, L.PRIX_ACHAT, L.FRAIS_PCT, "
            "COALESCE(A.ACTIF, TRUE) AS A_ACTIF, L.ORIGINE_PRIX, L.ID_TARIF_APPLIQUE, L.ID_LIGNE_GAMME_1, "
            "L.ID_LIGNE_GAMME_2, L.ID_PIECE_ORIGINE, L.ID_LIGNE_ORIGINE, L.QUANTITE_TRANSFORMEE, L.ID_DEPOT, "
            "COALESCE(L.SOLDE, FALSE) AS SOLDE, L.POSTE, L.REFERENCE_FOURNISSEUR, L.DESTINATION, "
            "L.ID_TIERS_DESTINATION, L.ID_PIECE_VENTE_ORIGINE, L.ID_LIGNE_VENTE_ORIGINE, L.ID_REPRESENTANT, "
            "G1.NOM AS G1_NOM, G2.NOM AS G2_NOM, CB.CODE_BARRE AS CB_CODE_BARRE, A.CODE_BARRE AS A_CODE_BARRE "
            "FROM %1 L "
            "LEFT JOIN ARTICLES A ON A.ID_ARTICLE = L.ID_ARTICLE "
            "LEFT JOIN GAMMES_LIGNES G1 ON G1.ID_LIGNE_GAMME = L.ID_LIGNE_GAMME_1 "
            "LEFT JOIN GAMMES_LIGNES G2 ON G2.ID_LIGNE_GAMME = L.ID_LIGNE_GAMME_2 "
            "LEFT JOIN ARTICLES_GAMMES_COMBINAISONS CB ON CB.ID_ARTICLE = L.ID_ARTICLE "
            "AND CB.ID_LIGNE_GAMME_1 = L.ID_LIGNE_GAMME_1 "
            "AND COALESCE(CB.ID_LIGNE_GAMME_2, 0) = COALESCE(L.ID_LIGNE_GAMME_2, 0) "
            "WHERE L.ID_PIECE = ? ORDER BY L.ORDRE, L.ID_LIGNE")
            .arg(TableLignesDeId(id)));
    q->Lier(0, id);
    const Lecteur l(*q);
    for (bool ok = q->Ouvrir(); ok; ok = q->Suivant()) {
        TxLigneVente g;
        LireLigne(l, g);
        r << g;
    }
    // Done after the loop because the values are matched against the ids of all the lines just
    // read.
    LireZonesLignes(id, r);
    return r;
}

// Reads only the columns a list shows, without lines, so it is much lighter than calling Charger
// for each document.
QVector<TxPieceDuTiers> PiecesDuTiers(int idTiers, bool achat, int nombre)
{
    QVector<TxPieceDuTiers> r;
    if (idTiers <= 0)
        return r;
    // The row count and the table name go into the text, but the count is an integer and the table
    // is one of two constants. A count of 0 or less becomes 1. Documents of the same day are
    // ordered by descending id.
    auto q = Connexion().Requete(
        QStringLiteral(
            "SELECT FIRST %1 ID_PIECE, TYPE_PIECE, "
            "COALESCE(NUMERO, '') || CASE WHEN INDICE > 1 THEN '.' || LPAD(INDICE, 2, '0') ELSE '' END AS NUMERO_AFFICHE, "
            "DATE_PIECE, ETAT, SUIVI, OBJET, TOTAL_HT_NET, TOTAL_TTC FROM %2 WHERE ID_TIERS = ? "
            "ORDER BY DATE_PIECE DESC, ID_PIECE DESC")
            .arg(QString::number(nombre > 0 ? nombre : 1), achat ? QStringLiteral("PIECES_ACHAT") : QStringLiteral("PIECES_VENTE")));
    q->Lier(0, idTiers);
    const Lecteur l(*q);
    for (bool ok = q->Ouvrir(); ok; ok = q->Suivant()) {
        TxPieceDuTiers p;
        p.Id = l.Id64("ID_PIECE");
        p.TypePiece = l.Texte("TYPE_PIECE");
        p.Numero = l.Texte("NUMERO_AFFICHE");
        p.DatePiece = l.Jour("DATE_PIECE");
        p.Etat = l.Texte("ETAT");
        p.Suivi = l.Texte("SUIVI");
        p.Objet = l.Texte("OBJET");
        p.TotalHt = l.Montant("TOTAL_HT_NET");
        p.TotalTtc = l.Montant("TOTAL_TTC");
        r << p;
    }
    return r;
}

} // namespace zov::TxPiecesVente
