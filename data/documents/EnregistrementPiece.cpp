/*
 * Saves a sales or purchase document and hands the caller's record what the database returned.
 * Both public saves run through EnregistrerInterne, which works on a copy: Preparer normalises and
 * checks it, then one keyed transaction recomputes the totals, asks the limits again and calls
 * Ecrire for the header, the lines and what depends on them. The vehicle and instalment writes are
 * reached through two sets of functions in static storage, filled by the Definir functions, so
 * these have to run before a document that needs them is saved. The caller's record is assigned
 * once, at the very end.
 */
#include "data/documents/EnregistrementPiece.h"

#include "core/Connexion.h"
#include "core/DroitsEnVigueur.h"
#include "core/ConnexionPreparations.h"
#include "core/EnregistrementIncertain.h"
#include "core/Exemple.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/Types.h"
#include "data/documents/ChargementPiece.h"
#include "data/documents/ControlesPiece.h"
#include "data/documents/CrochetsModules.h"
#include "data/documents/EcheancesPiece.h"
#include "data/documents/EcritureLignes.h"
#include "data/documents/EffetsPiece.h"
#include "data/documents/EncoursPiece.h"
#include "data/documents/IngredientsPiece.h"
#include "data/documents/NouvellePiece.h"
#include "data/documents/OrdreNumeros.h"
#include "data/documents/ReparationPiece.h"
#include "data/documents/Sections.h"
#include "data/documents/StockPiece.h"
#include "data/documents/SuiviPiece.h"
#include "data/documents/TvaPiece.h"
#include "data/reference/Compteurs.h"

namespace zov::TxPiecesVente {

namespace {

// A static inside a function is built at the first call, so the set exists whichever comes first,
// the installation or a save. The returned reference is the shared set itself, not a copy.
TxAppuisEnregistrementVehicules& AppuisVehicules()
{
    static TxAppuisEnregistrementVehicules a;
    return a;
}

// Same holder for the instalments. Its two functions are tested one by one in Ecrire, since the
// adjustment may be absent while the write is there.
TxAppuisEnregistrementEcheances& AppuisEcheances()
{
    static TxAppuisEnregistrementEcheances a;
    return a;
}

// The six functions count as one set: with one missing, the whole set is taken as not installed.
// Calling an empty std::function would throw std::bad_function_call in the middle of the save.
bool VehiculesInstalles()
{
    const auto& a = AppuisVehicules();
    return a.ControlerVehicules && a.ControlerTravaux && a.EcrireVehicules && a.ReleverCompteurs
        && a.VehiculesDuDocument && a.EcrireTravaux;
}

// Spaces are not trimmed here, so callers pass text already trimmed.
bool EgalSansCasse(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Header columns and their parameters, written by both statements.
const char* const ColonnesEntete[][2] = {
    {"TYPE_PIECE", "T"},
    {"NUMERO", "N"},
    {"DATE_PIECE", "D"},
    {"DATE_VALIDITE", "DV"},
    {"ID_TIERS", "TIERS"},
    {"ETAT", "ETAT"},
    {"REFERENCE_CLIENT", "REFC"},
    {"OBJET", "OBJ"},
    {"FACT_CIVILITE", "FCIV"},
    {"FACT_NOM", "FNOM"},
    {"FACT_ADRESSE", "FADR"},
    {"FACT_CODE_POSTAL", "FCP"},
    {"FACT_VILLE", "FVIL"},
    {"FACT_PAYS", "FPAYS"},
    {"LIVR_CIVILITE", "LCIV"},
    {"LIVR_NOM", "LNOM"},
    {"LIVR_ADRESSE", "LADR"},
    {"LIVR_CODE_POSTAL", "LCP"},
    {"LIVR_VILLE", "LVIL"},
    {"LIVR_PAYS", "LPAYS"},
    {"CATEGORIE_VENTE", "CAT"},
    {"TYPE_TARIF", "TARIF"},
    {"MODE_REGLEMENT", "REGL"},
    {"DEVISE", "DEV"},
    {"ID_REPRESENTANT", "REPR"},
    {"ID_TRANSPORTEUR", "TRANSP"},
    {"ID_CLASSEUR", "CLAS"},
    {"ID_DEPOT", "DEPOT"},
    {"ID_TIERS_PAYEUR", "PAYEUR"},
    {"REMISE_PIED", "REMP"},
    {"ESCOMPTE_PIED", "ESCP"},
    {"PORT_HT", "PORT"},
    {"FRAIS_HT", "FRAIS"},
    {"ACOMPTE", "ACPT"},
    {"REMISE_PIED_MONTANT", "REMPM"},
    {"ACOMPTE_TAUX", "ACPTT"},
    {"LIBRE1_LIBELLE", "L1LIB"},
    {"LIBRE1_TAUX", "L1TAUX"},
    {"LIBRE1_MONTANT", "L1MT"},
    {"LIBRE2_LIBELLE", "L2LIB"},
    {"LIBRE2_TAUX", "L2TAUX"},
    {"LIBRE2_MONTANT", "L2MT"},
    {"PORT_CODE_TVA", "PORTTVA"},
    {"FRAIS_CODE_TVA", "FRAISTVA"},
    {"LIBRE1_CODE_TVA", "L1TVA"},
    {"LIBRE2_CODE_TVA", "L2TVA"},
    {"TOTAL_BRUT_HT", "TBRUT"},
    {"TOTAL_HT_LIGNES", "THTL"},
    {"TOTAL_REMISE_PIED", "TREMP"},
    {"TOTAL_ESCOMPTE", "TESC"},
    {"TOTAL_HT_NET", "THTN"},
    {"TOTAL_TVA", "TTVA"},
    {"TOTAL_TTC", "TTTC"},
    {"NET_A_PAYER", "NET"},
    {"NOTE", "NOTE"},
    {"VALIDE_LE", "VLE"},
    {"SUIVI", "SUIVI"},
    {"SUIVI_LE", "SUIVILE"},
    {"SUIVI_NOTE", "SUIVINOTE"},
    {"FACT_ID_CONTACT", "FCTC"},
    {"FACT_CONTACT", "FCTN"},
    {"LIVR_ID_CONTACT", "LCTC"},
    {"LIVR_CONTACT", "LCTN"},
    {"DATE_LIVRAISON", "DLIV"},
    {"DATE_ECHEANCE", "DECH"},
    {"NATURE_AVOIR", "NATAV"},
    {"ACOMPTES_FACTURES", "ACF"},
    {"PERIODICITE", "PERIO"},
    {"PERIODE_PROCHAINE", "PPRO"},
    {"PERIODE_FIN", "PFIN"},
    {"PERIODE_CIBLE", "PCIB"},
    {"PERIODE_DERNIERE", "PDER"},
    {"PERIODE_DU", "PDU"},
    {"PERIODE_AU", "PAU"},
    {"NB_COLIS", "COLIS"},
    {"CATEGORIE_ACHAT", "CATA"},
    {"REFERENCE_FOURNISSEUR", "REFF"},
    {"DATE_DOCUMENT_FOURNISSEUR", "DDF"},
    {"TVA_FORCEE", "TVAF"},
    {"TOTAL_TVA_FORCE", "TTVAF"},
    {"MODE_LIVRAISON", "MLIV"},
    {"CLE_ENREGISTREMENT", "CLEENR"},
};

// Ecrire reads these four columns by position, 0 to 3: changing the order here means changing it
// there.
const QString Retour = QStringLiteral(" RETURNING ID_PIECE, VERSION_LIGNE, CREE_LE, MODIFIE_LE");

// Builds the column list and the value list side by side from ColonnesEntete, so both keep the
// same order: TYPE_PIECE, NUMERO faces :T, :N. A column added to the table also needs its
// parameter bound in LierEntete.
QString SqlInsertion(const QString& table)
{
    QStringList colonnes;
    QStringList valeurs;
    for (const auto& c : ColonnesEntete) {
        colonnes << QString::fromLatin1(c[0]);
        valeurs << QLatin1Char(':') + QString::fromLatin1(c[1]);
    }
    // These columns are set at creation only; the update statement leaves them alone. INDICE
    // starts at 1, and the user comes from the Firebird session context rather than from the
    // record.
    colonnes << QStringLiteral("INDICE") << QStringLiteral("ID_PIECE_ORIGINE") << QStringLiteral("ID_UTILISATEUR");
    valeurs << QStringLiteral("1") << QStringLiteral(":ORIG")
            << QStringLiteral("CAST(RDB$GET_CONTEXT('USER_SESSION', 'ZOV_UTILISATEUR') AS INTEGER)");
    return QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + colonnes.join(QStringLiteral(", "))
        + QStringLiteral(") VALUES (") + valeurs.join(QStringLiteral(", ")) + QLatin1Char(')') + Retour;
}

// The version in the WHERE clause is the lock against lost changes: the row is updated only if
// nobody has saved it since the record was read.
QString SqlMiseAJour(const QString& table)
{
    QStringList poses;
    for (const auto& c : ColonnesEntete)
        poses << QString::fromLatin1(c[0]) + QStringLiteral(" = :") + QString::fromLatin1(c[1]);
    // With version 4 open on two workstations, the first save makes it 5; the second still asks
    // for 4, matches no row and is refused in Ecrire.
    poses << QStringLiteral("MODIFIE_LE = CURRENT_TIMESTAMP") << QStringLiteral("VERSION_LIGNE = VERSION_LIGNE + 1");
    return QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + poses.join(QStringLiteral(", "))
        + QStringLiteral(" WHERE ID_PIECE = :ID AND VERSION_LIGNE = :VER") + Retour;
}

// The amount travels as a Monnaie inside the variant, with no detour through a floating-point
// number here.
QVariant Montant(Monnaie m) { return QVariant::fromValue(m); }
// An empty time gives an invalid QVariant, the same value Ecrire uses for a number not yet taken.
QVariant HorodatageOuNull(DateHeure d) { return d.EstVide() ? QVariant() : QVariant::fromValue(d); }

// The prefix completes the parameter names: "F" gives FCIV, FNOM and so on, "L" gives LCIV, LNOM.
// The results have to match the second column of ColonnesEntete letter for letter.
void LierAdresse(TxRequete& q, const QString& p, const TxAdressePiece& a)
{
    TxPiecesVente::ParamTexteOuNull(q, p + QStringLiteral("CIV"), a.Civilite);
    TxPiecesVente::ParamTexteOuNull(q, p + QStringLiteral("NOM"), a.Nom);
    TxPiecesVente::ParamTexteOuNull(q, p + QStringLiteral("ADR"), a.Adresse);
    TxPiecesVente::ParamTexteOuNull(q, p + QStringLiteral("CP"), a.CodePostal);
    TxPiecesVente::ParamTexteOuNull(q, p + QStringLiteral("VIL"), a.Ville);
    TxPiecesVente::ParamTexteOuNull(q, p + QStringLiteral("PAYS"), a.Pays);
    ParamIdOuNull(q, p + QStringLiteral("CTC"), a.IdContact);
    TxPiecesVente::ParamTexteOuNull(q, p + QStringLiteral("CTN"), a.Contact);
}

// Same composition for the two free charges: "L1" and "LIB" give L1LIB. Only the VAT code is
// bound, not the VAT rate the charge also carries.
void LierLibre(TxRequete& q, const QString& p, const TxLigneLibre& l)
{
    TxPiecesVente::ParamTexteOuNull(q, p + QStringLiteral("LIB"), l.Libelle);
    q.Lier(p + QStringLiteral("TAUX"), l.Taux);
    q.Lier(p + QStringLiteral("MT"), Montant(l.Montant));
    TxPiecesVente::ParamTexteOuNull(q, p + QStringLiteral("TVA"), l.CodeTva);
}

// Number, state and validation time are the save's own, not the record's.
void LierEntete(TxRequete& q, const TxPieceVente& p, const QVariant& numero, const QString& etat, const QVariant& valideLe)
{
    // Together with LierAdresse and LierLibre, this binds every parameter of ColonnesEntete. ID,
    // VER and ORIG are left to Ecrire, because each belongs to one of the two statements only.
    q.Lier(QStringLiteral("T"), p.TypePiece);
    q.Lier(QStringLiteral("N"), numero);
    // The time of day is dropped: the document date is a plain date. Ecrire binds D again in the
    // same way if numbering moves the date.
    q.Lier(QStringLiteral("D"), p.DatePiece.SansHeure().VersDate());
    ParamDateOuNull(q, QStringLiteral("DV"), p.DateValidite);
    ParamEntierOuNull(q, QStringLiteral("TIERS"), p.IdTiers);
    q.Lier(QStringLiteral("ETAT"), etat);
    TxPiecesVente::ParamTexteOuNull(q, QStringLiteral("REFC"), p.ReferenceClient);
    TxPiecesVente::ParamTexteOuNull(q, QStringLiteral("OBJ"), p.Objet);
    LierAdresse(q, QStringLiteral("F"), p.Facturation);
    LierAdresse(q, QStringLiteral("L"), p.Livraison);
    TxPiecesVente::ParamTexteOuNull(q, QStringLiteral("CAT"), p.CategorieVente);
    TxPiecesVente::ParamTexteOuNull(q, QStringLiteral("TARIF"), p.TypeTarif);
    TxPiecesVente::ParamTexteOuNull(q, QStringLiteral("REGL"), p.ModeReglement);
    TxPiecesVente::ParamTexteOuNull(q, QStringLiteral("DEV"), p.Devise);
    ParamEntierOuNull(q, QStringLiteral("REPR"), p.IdRepresentant);
    ParamEntierOuNull(q, QStringLiteral("TRANSP"), p.IdTransporteur);
    ParamEntierOuNull(q, QStringLiteral("CLAS"), p.IdClasseur);
    ParamEntierOuNull(q, QStringLiteral("DEPOT"), p.IdDepot);
    ParamEntierOuNull(q, QStringLiteral("PAYEUR"), p.IdTiersPayeur);
    q.Lier(QStringLiteral("REMP"), p.RemisePied);
    q.Lier(QStringLiteral("ESCP"), p.EscomptePied);
    q.Lier(QStringLiteral("PORT"), Montant(p.PortHt));
    q.Lier(QStringLiteral("FRAIS"), Montant(p.FraisHt));
    q.Lier(QStringLiteral("ACPT"), Montant(p.Acompte));
    q.Lier(QStringLiteral("REMPM"), Montant(p.RemisePiedMontant));
    q.Lier(QStringLiteral("ACPTT"), p.AcompteTaux);
    LierLibre(q, QStringLiteral("L1"), p.Libres[0]);
    LierLibre(q, QStringLiteral("L2"), p.Libres[1]);
    TxPiecesVente::ParamTexteOuNull(q, QStringLiteral("PORTTVA"), p.PortCodeTva);
    TxPiecesVente::ParamTexteOuNull(q, QStringLiteral("FRAISTVA"), p.FraisCodeTva);
    // The totals go out as the record holds them, nothing is computed here. CalculerTotaux
    // therefore has to run before Ecrire, as EnregistrerInterne does inside the transaction.
    q.Lier(QStringLiteral("TBRUT"), Montant(p.TotalBrutHt));
    q.Lier(QStringLiteral("THTL"), Montant(p.TotalHtLignes));
    q.Lier(QStringLiteral("TREMP"), Montant(p.TotalRemisePied));
    q.Lier(QStringLiteral("TESC"), Montant(p.TotalEscompte));
    q.Lier(QStringLiteral("THTN"), Montant(p.TotalHtNet));
    q.Lier(QStringLiteral("TTVA"), Montant(p.TotalTva));
    q.Lier(QStringLiteral("TTTC"), Montant(p.TotalTtc));
    q.Lier(QStringLiteral("NET"), Montant(p.NetAPayer));
    q.Lier(QStringLiteral("NOTE"), p.Note);
    q.Lier(QStringLiteral("VLE"), valideLe);
    TxPiecesVente::ParamTexteOuNull(q, QStringLiteral("SUIVI"), p.Suivi);
    // Ecrire sets SuiviLe before this binding when the follow-up has changed, so the new time goes
    // out with the new follow-up.
    q.Lier(QStringLiteral("SUIVILE"), HorodatageOuNull(p.SuiviLe));
    TxPiecesVente::ParamTexteOuNull(q, QStringLiteral("SUIVINOTE"), p.SuiviNote);
    ParamDateOuNull(q, QStringLiteral("DLIV"), p.DateLivraison);
    ParamDateOuNull(q, QStringLiteral("DECH"), p.DateEcheance);
    TxPiecesVente::ParamTexteOuNull(q, QStringLiteral("NATAV"), p.NatureAvoir);
    q.Lier(QStringLiteral("ACF"), Montant(p.AcomptesFactures));
    TxPiecesVente::ParamTexteOuNull(q, QStringLiteral("PERIO"), p.Periodicite);
    ParamDateOuNull(q, QStringLiteral("PPRO"), p.PeriodeProchaine);
    ParamDateOuNull(q, QStringLiteral("PFIN"), p.PeriodeFin);
    TxPiecesVente::ParamTexteOuNull(q, QStringLiteral("PCIB"), p.PeriodeCible);
    ParamDateOuNull(q, QStringLiteral("PDER"), p.PeriodeDerniere);
    ParamDateOuNull(q, QStringLiteral("PDU"), p.PeriodeDu);
    ParamDateOuNull(q, QStringLiteral("PAU"), p.PeriodeAu);
    ParamEntierOuNull(q, QStringLiteral("COLIS"), p.NbColis);
    TxPiecesVente::ParamTexteOuNull(q, QStringLiteral("CATA"), p.CategorieAchat);
    TxPiecesVente::ParamTexteOuNull(q, QStringLiteral("REFF"), p.ReferenceFournisseur);
    ParamDateOuNull(q, QStringLiteral("DDF"), p.DateDocumentFournisseur);
    q.Lier(QStringLiteral("TVAF"), p.TvaForcee);
    q.Lier(QStringLiteral("TTVAF"), Montant(p.TotalTvaForce));
    TxPiecesVente::ParamTexteOuNull(q, QStringLiteral("MLIV"), p.ModeLivraison);
    // EnregistrerAvecCle receives this same key with the table and the id column, so the key has
    // to be in the row this statement writes.
    q.Lier(QStringLiteral("CLEENR"), p.CleEnregistrement);
}

// What the transaction gives back to the record.
struct TxResultatEcriture {
    // Held apart from the record while the transaction runs; EnregistrerInterne copies these
    // values over only after it has returned.
    qint64 Id = 0;
    int32_t Version = 0;
    DateHeure CreeLe;
    DateHeure ModifieLe;
    QString Numero;
    QString Etat;
    DateHeure ValideLe;
};

// The credit limit refuses the document.
void RefuserSiEncoursDepasse(const TxPieceVente& p)
{
    // Only the action REFUSER stops the save. A limit exceeded under another action passes here
    // without a message.
    const TxReponseEncours r = ControlerEncours(p);
    if (r.Depasse() && r.Action == QLatin1String("REFUSER"))
        throw EZov(r.Message + QLatin1Char(' ') + Traduire(QStringLiteral("Le réglage de ce client refuse le document.")));
}

// Before the transaction: vehicles and work normalised, sections and totals
// refreshed, checks and credit limit; true when the credit limit applies.
bool Preparer(TxPieceVente& p, bool valider)
{
    // A purchase carries no vehicle and no work: emptying the three lists first lets it be saved
    // even when the vehicle functions are not installed.
    if (p.EstAchat()) {
        p.Vehicules.clear();
        p.TravauxFaits.clear();
        p.Travaux.clear();
    } else if (VehiculesInstalles()) {
        // Vehicles come first, because the check of the work is given the vehicle list already
        // normalised.
        AppuisVehicules().ControlerVehicules(p.Vehicules);
        AppuisVehicules().ControlerTravaux(p.Travaux, p.Vehicules);
    } else {
        if (!p.Vehicules.isEmpty())
            throw EZov(Traduire(QStringLiteral("Les véhicules de ce document ne peuvent pas s'enregistrer : "
                                               "la gestion des véhicules n'est pas chargée.")));
        // Planned work belongs to a vehicle of the document: none here.
        p.Travaux.clear();
    }
    // What numbers, or stays numbered, never goes with a priced line at no
    // VAT: the line takes the code the rules give, or the checks refuse it.
    if (valider || (!p.EstBrouillon() && !Rogner(p.Numero).isEmpty()))
        CompleterTvaLignes(p);
    // A company under the franchise charges no VAT, whoever wrote the lines.
    AppliquerFranchise(p);
    // The order matters: sections are arranged and totals computed after the VAT codes have
    // settled, and Controler comes last so that it judges the final lines and amounts.
    p.RangerSections();
    p.CalculerTotaux();
    Controler(p, valider);

    // Numbering always asks the credit limit. Saving a numbered document asks it only when the
    // total rises: with 1200.00 stored, 1200.00 or 1150.00 goes through unasked, 1250.00 asks.
    // Lowering a document thus stays possible for a customer already over the limit.
    bool encours = valider;
    if (!valider && p.Existant && !p.EstBrouillon() && p.Id > 0) {
        const Monnaie stocke = Connexion().ScalaireDevise(
            QStringLiteral("SELECT TOTAL_TTC FROM ") + TableDuType(p.TypePiece) + QStringLiteral(" WHERE ID_PIECE = ?"),
            {p.Id}, Monnaie());
        encours = p.TotalTtc > stocke;
    }
    if (encours)
        RefuserSiEncoursDepasse(p);
    // EnregistrerInterne uses this answer to ask the limit a second time inside the transaction,
    // without comparing the totals again.
    return encours;
}

// The transaction's body; `p` is the caller's copy and may be changed freely.
TxResultatEcriture Ecrire(TxPieceVente& p, bool valider)
{
    TxConnexion& c = Connexion();
    const QString table = TableDuType(p.TypePiece);
    const bool achat = p.EstAchat();
    // One instant serves the whole save: validation time, follow-up time and the date check at
    // numbering cannot disagree.
    const DateHeure maintenant = MaintenantPieces();

    // The stored version is kept when its effects will have to be undone, and versionChargee says
    // so. For a validated order, lignesStockees and lignesChargees play the same part with the
    // lines alone.
    TxPieceVente stockee;
    stockee.Vider();
    bool versionChargee = false;
    QVector<TxLigneVente> lignesStockees;
    bool lignesChargees = false;
    QString etat = p.Etat;
    QString etatLu;
    QString suiviLu;

    if (p.Existant) {
        DateHeure valideeLe;
        {
            // Read inside the transaction, because the caller's record may be older than the row.
            // Without a row the three values stay empty, which the deletion test below relies on.
            auto q = c.Requete(QStringLiteral("SELECT ETAT, VALIDEE_LE, SUIVI FROM ") + table
                               + QStringLiteral(" WHERE ID_PIECE = ?"));
            q->Lier(0, p.Id);
            if (q->Ouvrir()) {
                etatLu = Rogner(q->Champ(0).Texte());
                valideeLe = q->Champ(1).Date();
                suiviLu = Rogner(q->Champ(2).Texte());
            }
        }
        // A filled VALIDEE_LE, which this save reads but does not write, closes the document for
        // good. While it is empty a validated document may still change, and its stored version is
        // loaded now, before the header and lines are overwritten.
        if (p.RegimeProvisoire() && etatLu == QLatin1String("VALIDE")) {
            if (!valideeLe.EstVide())
                throw EZov(Traduire(QStringLiteral("Ce document a été validé par un autre poste : il ne se modifie plus.")));
            stockee = Charger(p.Id);
            versionChargee = true;
        }
        // The old lines have to be read before EcrireLignes replaces them: the remainders are
        // adjusted from the old lines to the new ones.
        if (p.EstCommande() && etatLu == QLatin1String("VALIDE")) {
            lignesStockees = LignesDuDocument(p.Id);
            lignesChargees = true;
        }
        // An empty state means the row was not found. Tested before the ownership and transfer
        // checks, so the user hears of the deletion first.
        if (etatLu.isEmpty())
            throw EZov(Traduire(QStringLiteral("Ce document a été supprimé par un autre poste.")));
        ExigerProprietaire(p.Id);
        if (etatLu == QLatin1String("TRANSFORME"))
            throw EZov(Traduire(QStringLiteral("Ce document a été transféré par un autre poste : il ne se modifie plus.")));
        // The record is still a draft here but no longer in the database. Saving it would put a
        // numbered document back to draft.
        if (p.EstBrouillon() && etatLu != QLatin1String("BROUILLON"))
            throw EZov(Traduire(QStringLiteral("Ce document a été validé par un autre poste : relisez-le avant de le modifier.")));
        // For a numbered document the state in the row wins over the one the record was opened
        // with.
        if (!p.EstBrouillon())
            etat = etatLu;
    }

    // Trimmed on both sides and compared without case, so a difference of spaces or capitals
    // neither counts as a change nor moves the follow-up time. For a new document the stored value
    // is empty, so a follow-up already filled in counts as a change.
    const QString suivi = Rogner(p.Suivi);
    const bool suiviChange = !EgalSansCasse(suivi, suiviLu);
    if (suiviChange)
        p.SuiviLe = maintenant;
    // This test looks at the stored follow-up, the next one at the requested one: a replaced
    // version can neither be left nor entered through an ordinary save.
    if (EgalSansCasse(suiviLu, QStringLiteral("REMPLACE")))
        throw EZov(Traduire(QStringLiteral("Cette version du devis est remplacée par la suivante : elle ne se modifie plus.")));
    if (EgalSansCasse(suivi, QStringLiteral("REMPLACE")))
        throw EZov(Traduire(QStringLiteral("Le suivi Remplacée se pose par Nouvelle version, pas à la main.")));
    bool annulation = false;
    if (p.Existant && !p.EstBrouillon() && suiviChange) {
        // Called before the header is rewritten, so the follow-up rules work on the document as it
        // is stored.
        ControlerSuivi(p.Id, p.Suivi);
        if (EgalSansCasse(suivi, QStringLiteral("ANNULE"))) {
            // The cancellation undid the effects: none is redone below.
            stockee.Vider();
            // Without this reset the branch at the end would undo the stored effects a second time
            // and then apply new ones to a cancelled document.
            versionChargee = false;
            annulation = true;
        }
    }

    // A draft is written with no number even if the record holds one. When validating, N is NULL
    // at first too and is bound again once the number is taken.
    QVariant numero = p.EstBrouillon() || Rogner(p.Numero).isEmpty() ? QVariant() : QVariant(Rogner(p.Numero));
    QVariant valideLe = p.EstBrouillon() ? QVariant() : HorodatageOuNull(p.ValideLe);
    if (p.EstBrouillon())
        etat = QStringLiteral("BROUILLON");
    QString numeroPris;
    if (valider) {
        // Stops a numbered document from taking a second number, which would leave a gap in the
        // series under the first.
        if (p.Existant && !p.EstBrouillon())
            throw EZov(Traduire(QStringLiteral("Ce document est déjà validé : il a son numéro.")));
        etat = QStringLiteral("VALIDE");
        valideLe = QVariant::fromValue(maintenant);
    }

    // Only an insertion adds a document, so the ceiling on documents of this type is not asked
    // when an existing one is changed.
    if (!p.Existant)
        TxExemple::ExigerPlafond(table, QStringLiteral("TYPE_PIECE = ?"), Traduire(QStringLiteral("documents de ce type")),
                                 {p.TypePiece});

    TxResultatEcriture r;
    {
        std::unique_ptr<TxRequete> q = c.Requete(p.Existant ? SqlMiseAJour(table) : SqlInsertion(table));
        LierEntete(*q, p, numero, etat, valideLe);
        if (p.Existant) {
            q->Lier(QStringLiteral("ID"), p.Id);
            // The version the record was opened with, not one read again just above: a fresh
            // version would always match and hide the other workstation's change.
            q->Lier(QStringLiteral("VER"), p.VersionLigne);
        } else {
            ParamIdOuNull(*q, QStringLiteral("ORIG"), p.IdPieceOrigine);
        }
        // The number last, just before the header that carries it: the
        // series row stays held from here to the commit, and another
        // workstation numbering the same series waits for it. Every check,
        // read and preparation comes before; what follows needs the row.
        if (valider) {
            q->Instruction();
            numeroPris = TxCompteurs::NumeroSuivant(p.TypePiece);
            q->Lier(QStringLiteral("N"), numeroPris);
            // Read once the series is held: no other save can number a later
            // document of it before this one commits.
            if (OrdonnerDateNumerotation(p, maintenant)) {
                // LierEntete has already bound the earlier date, so the moved one has to replace
                // it before the statement runs.
                q->Lier(QStringLiteral("D"), p.DatePiece.SansHeure().VersDate());
                // A due date set from the old date follows it, as in the editor.
                if (!p.DateEcheance.EstVide() && p.DateEcheance.SansHeure() < p.DatePiece.SansHeure()) {
                    // Example: a document dated the 10th, due on the 10th, is numbered on the
                    // 12th. The due date would fall before the document, so it is cleared; for an
                    // invoice or a deposit EnregistrerInterne then works it out from the payment
                    // mode.
                    p.DateEcheance = DateHeure();
                    ParamDateOuNull(*q, QStringLiteral("DECH"), p.DateEcheance);
                }
            }
        }
        // An unmatched UPDATE ... RETURNING still gives a row of NULLs: the
        // affected-row count tells.
        if (q->Executer() == 0)
            throw EZovConflitMaj(Traduire(QStringLiteral("Ce document a été modifié par un autre poste depuis son ouverture. "
                                                         "Rechargez-le avant d'enregistrer.")));
        // Read by position in the order of the RETURNING clause, and only after the row count has
        // shown that a row was really written.
        r.Id = q->Champ(0).Entier64();
        r.Version = q->Champ(1).Entier();
        r.CreeLe = q->Champ(2).Date();
        r.ModifieLe = q->Champ(3).Date();
    }
    const qint64 id = r.Id;

    NettoyerRepresentants(p);
    // The lines come after the header because a new document has no id before the insertion
    // returns it.
    EcrireLignes(id, p.Lignes);

    if (!p.HorsFacturation()) {
        const auto& e = AppuisEcheances();
        if (e.EcrireEcheancesSaisies) {
            QVector<TxEcheanceSaisie> ajustees;
            // The adjusted list is taken only when the function accepts it. If it is absent or
            // returns false, the instalments go out as they were typed.
            if (e.AjusterEcheancesSaisies && e.AjusterEcheancesSaisies(p.EcheancesSaisies, p.NetAPayer, ajustees))
                p.EcheancesSaisies = ajustees;
            // Also called with an empty list: the write replaces what is stored, so instalments
            // removed in the editor disappear from the database too.
            e.EcrireEcheancesSaisies(achat, id, p.EcheancesSaisies);
        } else if (!p.EcheancesSaisies.isEmpty()) {
            throw EZov(Traduire(QStringLiteral("Les échéances saisies de ce document ne peuvent pas s'enregistrer : "
                                               "la gestion des règlements n'est pas chargée.")));
        }
    }

    // The record as it now stands in the row, for what follows.
    p.Id = id;
    p.Existant = true;
    p.VersionLigne = r.Version;
    p.Etat = etat;
    if (valider) {
        p.Numero = numeroPris;
        p.ValideLe = maintenant;
    }

    if (!achat) {
        if (VehiculesInstalles()) {
            const auto& v = AppuisVehicules();
            v.EcrireVehicules(id, p.Vehicules);
            v.ReleverCompteurs(id, p.DatePiece);
            // Read back after the write, so the sections are saved against the vehicles as stored.
            // The same list goes into the record at the end of this block and reaches the caller.
            const QVector<TxVehiculeDePiece> stockes = v.VehiculesDuDocument(id);
            EnregistrerSections(id, p, stockes);
            v.EcrireTravaux(id, p.DatePiece, p.Travaux, p.TravauxFaits);
            p.Vehicules = stockes;
        } else {
            EnregistrerSections(id, p, {});
        }
        // The work marked done has been handed over; emptying the list keeps a second save of the
        // same record from passing it again.
        p.TravauxFaits.clear();
        EnregistrerIngredientsPiece(id, p);
        EnregistrerReparation(id, p);
        // An optional hook: without a module installed the pointer is null and the save goes on.
        if (xModuleEnregistrement)
            xModuleEnregistrement(id, p);
    }

    // Three cases exclude each other: a first validation applies the effects, a validated document
    // still open to change has the old ones undone and the new ones applied, and an order only
    // adjusts its remainders.
    if (valider) {
        AppliquerEffets(p, id);
    } else if (versionChargee) {
        const QString motif =
            Format(Traduire(QStringLiteral("%s %s modifié")), {LibelleType(stockee.TypePiece), stockee.NumeroAffiche()});
        // Undone from the stored version, not from `p`: the quantities to take back are those
        // applied at the time. This has to precede the new effects.
        AnnulerEffets(stockee, id, motif, true, false);
        AppliquerEffets(p, id);
    } else if (lignesChargees && !annulation) {
        // The old lines count with -1 and the new ones with 1: a line raised from 5 to 8 nets 3,
        // and an unchanged line nets nothing.
        AjusterReliquats(p, lignesStockees, -1);
        AjusterReliquats(p, p.Lignes, 1);
    }

    // A validated sales order that changes without passing through AppliquerEffets still tells the
    // module. A cancellation is left out, since nothing is redone for it.
    if (!valider && !versionChargee && !annulation && !achat && p.EstCommande() && etatLu == QLatin1String("VALIDE")
        && xModuleEffets)
        xModuleEffets(id, p);

    r.Numero = p.Numero;
    r.Etat = etat;
    r.ValideLe = p.ValideLe;
    return r;
}

} // namespace

// The whole set is replaced: a function left empty in `appuis` erases the one installed before,
// and VehiculesInstalles then turns false.
void DefinirAppuisEnregistrementVehicules(const TxAppuisEnregistrementVehicules& appuis) { AppuisVehicules() = appuis; }

void DefinirAppuisEnregistrementEcheances(const TxAppuisEnregistrementEcheances& appuis) { AppuisEcheances() = appuis; }

qint64 EnregistrerBrouillon(TxPieceVente& piece) { return EnregistrerInterne(piece, false); }

qint64 EnregistrerValide(TxPieceVente& piece) { return EnregistrerInterne(piece, true); }

// The checks run twice on purpose. Preparer refuses early, before a transaction holds any row; the
// transaction repeats the totals, discounts and credit limit on what is stored at that moment.
qint64 EnregistrerInterne(TxPieceVente& piece, bool valider)
{
    // What each line runs (its VAT, its stock movement) is prepared once
    // for all the lines: a thousand lines prepared it a thousand times.
    const TxPreparationsGardees preparations(Connexion());
    TxPieceVente p = piece;
    p.AvisNumerotation.clear();
    // A key already on the record is kept, otherwise one is made. It has to exist before the
    // transaction, which writes it in the header.
    if (p.CleEnregistrement.isEmpty())
        p.CleEnregistrement = NouvelleCleEnregistrement();
    const bool encours = Preparer(p, valider);

    TxResultatEcriture r;
    EnregistrerAvecCle(Connexion(), {TableDuType(p.TypePiece), QStringLiteral("ID_PIECE"), p.CleEnregistrement}, [&] {
        Connexion().DansTransaction([&] {
            // Numbering takes the right to validate, a numbered document changed
            // the right to modify; a draft, an account still active.
            const bool numerote = valider && (!piece.Existant || piece.EstBrouillon());
            const TxDroitEnVigueur droit = valider ? TxDroitEnVigueur(CleDroits(p.TypePiece), numerote ? dValider : dModifier)
                                                   : TxDroitEnVigueur();
            // The totals again, on the rates this transaction reads: those
            // above may come from a copy another workstation has since made stale.
            p.CalculerTotaux();
            // The limits as stored now, not as at the login: a maximum
            // discount or a credit limit lowered meanwhile holds at once.
            ControlerRemises(p, RemiseMaxEnVigueur());
            if (encours)
                RefuserSiEncoursDepasse(p);
            r = Ecrire(p, valider);
        });
    });
    // The key belongs to one save: cleared here, it makes the next save of the same record start
    // with a new one.
    p.CleEnregistrement.clear();

    p.Id = r.Id;
    p.VersionLigne = r.Version;
    p.CreeLe = r.CreeLe;
    p.ModifieLe = r.ModifieLe;
    p.Existant = true;
    p.Etat = r.Etat;
    if (valider) {
        p.Numero = r.Numero;
        p.ValideLe = r.ValideLe;
        // Also covers the due date Ecrire cleared because numbering moved the document date.
        if ((p.EstFacture() || p.EstAcompte()) && p.DateEcheance.EstVide())
            p.DateEcheance = PremiereEcheanceDuMode(p.ModeReglement, DateBaseEcheances(p));
    }
    // Only fills what the record lacks, after the commit, for a document that came with a customer
    // id but no code.
    if (Rogner(p.CodeTiers).isEmpty() && p.IdTiers > 0) {
        // The name comes from the main billing address; when several are marked, the lowest ORDRE
        // wins, then the lowest id.
        auto q = Connexion().Requete(QStringLiteral(
            "SELECT T.CODE, (SELECT FIRST 1 A.NOM FROM TIERS_ADRESSES A WHERE A.ID_TIERS = T.ID_TIERS "
            "AND A.FACTURATION_PRINCIPALE IS TRUE ORDER BY A.ORDRE, A.ID_ADRESSE) AS NOM FROM TIERS T WHERE T.ID_TIERS = ?"));
        q->Lier(0, p.IdTiers);
        if (q->Ouvrir()) {
            p.CodeTiers = Rogner(q->Champ(0).Texte());
            const QString nom = Rogner(q->Champ(1).Texte());
            // Without such an address, the code stands in for the name.
            p.NomTiers = nom.isEmpty() ? p.CodeTiers : nom;
        }
    }
    // The only write to the caller's record: an exception from any step above leaves it unchanged.
    piece = p;
    return r.Id;
}

} // namespace zov::TxPiecesVente
