/*
 * Builds the SQL and the layout of the audit journal's list, and the text of the box that shows
 * one event. Most of the code writes a single SQL expression, SqlNomFiche, which turns the stored
 * name of a record into words through nested CASE expressions made from the program's own code and
 * label lists. Small helpers compose it: Cas gives a label or NULL, and OuStocke falls back on the
 * stored text, so an unknown code still shows something. SqlListe passes that expression to
 * SqlJournalAudit, while SqlCles reads the journal's bare fields without it. A row is opened by
 * its ID_JOURNAL, and the event is then read again in full.
 */
#include "screens/29-settings/Journal.h"

#include "core/CataloguePreferences.h"
#include "core/Connexion.h"
#include "core/ControleTechnique.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/LitteralSql.h"
#include "core/StatistiquesIndex.h"
#include "core/TacheFond.h"
#include "data/catalogue/Rorade.h"
#include "data/catalogue/Tarifs.h"
#include "data/documents/ReparationPiece.h"
#include "data/documents/Ventes.h"
#include "data/lists/Modele.h"
#include "data/reference/ComptesOptions.h"
#include "data/vehicles/Vehicules.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Registre.h"
#include "ui/foundation/Theme.h"
#include "ui/lists/ReglesCouleur.h"

namespace zov {

namespace {

using TxLibelles = QVector<TxCodeLibelle>;

// "CASE expression WHEN 'code' THEN 'libellé' … END", NULL for any other
// code (and for every code when there is no label).
QString Cas(const QString& expression, const TxLibelles& libelles)
{
    // A pair whose code or label is empty is left out, so that code ends as NULL and OuStocke
    // shows what is stored. For the expression X and the pair A / Alpha the result is CASE X WHEN
    // 'A' THEN 'Alpha' END.
    QString quand;
    for (const TxCodeLibelle& l : libelles)
        if (!l.Code.isEmpty() && !l.Libelle.isEmpty())
            quand += QStringLiteral(" WHEN ") + LitteralSql(l.Code) + QStringLiteral(" THEN ") + LitteralSql(l.Libelle);
    // A CASE needs at least one WHEN to be valid SQL. With nothing to list, a typed NULL takes its
    // place, so the callers can wrap the result in TRIM and COALESCE as usual.
    return quand.isEmpty() ? QStringLiteral("CAST(NULL AS VARCHAR(1))")
                           : QStringLiteral("CASE ") + expression + quand + QStringLiteral(" END");
}

// The label, else what is stored.
QString OuStocke(const QString& libelle, const QString& stocke)
{
    // TRIM removes any blanks that pad a label inside the CASE. It leaves NULL as NULL, which is
    // what lets COALESCE go on to the stored text.
    return QStringLiteral("COALESCE(TRIM(") + libelle + QStringLiteral("), ") + stocke + u')';
}

// What follows a prefix of a key.
QString Suite(const QString& cle, const QString& prefixe)
{
    // SQL counts characters from 1, hence the + 1: the prefix COMPTEURS.ANNEE.C. has 18
    // characters, so the text is taken from position 19 and COMPTEURS.ANNEE.C.FACCLI gives FACCLI.
    return QStringLiteral("SUBSTRING(%1 FROM %2)").arg(cle).arg(prefixe.size() + 1);
}

// Codes are read as Latin-1 and labels as UTF-8, because the labels carry accents. The labels are
// translated here, at the time of the call, so callers must not translate them again.
TxLibelles Libelles(std::initializer_list<std::pair<const char*, const char*>> liste)
{
    TxLibelles r;
    for (const auto& [code, libelle] : liste)
        r.append({QString::fromLatin1(code), Traduire(QString::fromUtf8(libelle)), 0, QString()});
    return r;
}

// Asks the given function for the label of each code, so the SQL uses the same words as the rest
// of the program. A code that gets an empty label is later skipped by Cas.
TxLibelles Codes(const QStringList& codes, const std::function<QString(const QString&)>& libelle)
{
    TxLibelles r;
    for (const QString& c : codes)
        r.append({c, libelle(c), 0, QString()});
    return r;
}

// The counters by their labels, read when the statement is built: the
// engine ran a sub-select of COMPTEURS for every row of every page, its
// branch of the CASE taken or not.
TxLibelles LibellesCompteurs()
{
    // Without an open connection the list stays empty: Cas then yields NULL and the counters show
    // by their stored codes.
    TxLibelles r;
    TxConnexion& c = ConnexionCourante();
    if (!c.EstOuverte())
        return r;
    // Both columns are trimmed, so a code padded by the engine still equals the one it is compared
    // with. If Ouvrir returns false the loop body does not run and the list is empty.
    auto q = c.RequeteGardee(QStringLiteral("SELECT CODE, LIBELLE FROM COMPTEURS"));
    for (bool ok = q->Ouvrir(); ok; ok = q->Suivant())
        r.append({Rogner(q->Champ(0).Texte()), Rogner(q->Champ(1).Texte()), 0, QString()});
    return r;
}

// Every setting by its label: those of the settings screen, then those the
// other screens write, by key or by the family of keys they belong to.
QString SqlNomReglage(const QString& cle, const TxLibelles& ecrans, const TxLibelles& compteurs)
{
    // The order of the entries counts: a CASE stops at its first matching WHEN, so a key listed
    // twice takes the first label. The keys of the preferences are upper-cased because the caller
    // passes an upper-cased expression in cle.
    TxLibelles libelles;
    for (const TxDefinitionPreference& d : DefinitionsPreferences())
        libelles.append({d.Cle.toUpper(), d.Libelle, 0, QString()});
    // The frame is translated once and each label is put in at %s, so a translation can place the
    // label where its own grammar wants it.
    const QString compta = Traduire("Comptabilité : %s");
    for (const TxCompteOption& c : ComptesOptions())
        libelles.append(
            {QString::fromLatin1(c.Cle), Format(compta, {Traduire(QString::fromUtf8(c.LibelleListe))}), 0, QString()});
    // Libelles has already translated these labels; only the accounting frame is added around
    // them.
    for (const TxCodeLibelle& l : Libelles({{"COMPTA.MODE_TIERS", "Comptes de tiers"},
                                            {"COMPTA.RACINE_CLIENTS", "Racine clients"},
                                            {"COMPTA.RACINE_FOURNISSEURS", "Racine fournisseurs"},
                                            {"COMPTA.LONGUEUR_TIERS", "Longueur des comptes"},
                                            {"COMPTA.JUSTIFIE_DROITE", "Justification du code"},
                                            {"COMPTA.LONGUEUR_IMPOSEE", "Longueur imposée à tous les comptes"},
                                            {"COMPTA.ACOMPTES_PAR_TIERS", "Acomptes par tiers"},
                                            {"COMPTA.RACINE_ACOMPTE_CLIENTS", "Racine acompte clients"},
                                            {"COMPTA.RACINE_ACOMPTE_FOURNISSEURS", "Racine acompte fournisseurs"},
                                            {"COMPTA.FORMAT_FICHIERS", "Format des journaux d'import"},
                                            {"COMPTA.JOURNAL_VENTES", "Journal des ventes"},
                                            {"COMPTA.JOURNAL_ACHATS", "Journal des achats"},
                                            {"COMPTA.DOSSIER_ECR", "Dossier des journaux d'import ECR"},
                                            {"COMPTA.DOSSIER_FEC", "Dossier des journaux d'import aux colonnes du FEC"},
                                            {"COMPTA.CHEQUES", "Chèques reçus"},
                                            {"COMPTA.TRANSFERER_FOURNISSEURS", "Transfert des règlements fournisseurs"},
                                            {"MAJ.COMPTES_TIERS", "Mise à jour des comptes des tiers"}}))
        libelles.append({l.Code, Format(compta, {l.Libelle}), 0, QString()});
    // These labels name their own domain, so they go in as they are, without the accounting frame.
    libelles += Libelles({
        {"VOVN.COMPTE_VO", "Vente VO/VN : compte des ventes de véhicules d'occasion"},
        {"VOVN.COMPTE_VN", "Vente VO/VN : compte des ventes de véhicules neufs"},
        {"VOVN.COMPTE_REPRISE", "Vente VO/VN : compte des reprises"},
        {"VOVN.PREPARER", "Vente VO/VN : dernier choix entre commande et facture"},
        {"COMPTEURS.ANNEE.RAPPEL", "Compteurs : rappel de l'année suivante"},
        {"COMPTEURS.ANNEE.AVIS", "Compteurs : passage à l'année suivante"},
        {"VEHICULES.REGLE_CT", "Véhicules : échéances des contrôles techniques recalculées"},
        {"STOCK.MOUVEMENTS.LIMITE", "Mouvements de stock : trop de mouvements pour tout afficher"},
        {"ACCUEIL.PERIODE", "Accueil : période"},
        {"ACCUEIL.PERIODE_DU", "Accueil : début de la période"},
        {"ACCUEIL.PERIODE_AU", "Accueil : fin de la période"},
        {"SECURITE.MDP_LONGUEUR_MIN", "Longueur minimale du mot de passe des utilisateurs"},
        {"SCHEMA.NIVEAU", "Niveau du dossier"},
        {"SCHEMA.VERSION", "Version du logiciel qui a mis le dossier à niveau"},
        {CleStatistiquesIndex, "Entretien : taille du dossier au dernier calcul des statistiques"},
    });
    // Prefixes of keys that are made at run time and so cannot be listed one by one. The final dot
    // belongs to the prefix, so what Suite returns is the bare code of the counter or of the
    // screen.
    const QString libellesEcritures = QStringLiteral("COMPTA.LIBELLE."), ajouts = QStringLiteral("COMPTA.AJOUT."),
                  annee = QStringLiteral("COMPTEURS.ANNEE.C."), vues = QStringLiteral("LISTE.VUES_ACTIFS.");
    // Each piece gets its arguments before the pieces are joined, so a % inside an inserted label
    // is not taken for a placeholder. For COMPTEURS.ANNEE.C.FACCLI the text is "Compteurs : année
    // suivante de " followed by the counter's label, or by FACCLI when the counter is not known.
    const QString familles =
        QStringLiteral("CASE WHEN %1 STARTING WITH %2 OR %1 STARTING WITH %3 THEN %4 ")
            .arg(cle, LitteralSql(libellesEcritures), LitteralSql(ajouts),
                 LitteralSql(Format(compta, {Traduire("Libellés des écritures")})))
        + QStringLiteral("WHEN %1 STARTING WITH %2 THEN %3 || ")
              .arg(cle, LitteralSql(annee), LitteralSql(Traduire("Compteurs : année suivante de ")))
        + OuStocke(Cas(Suite(cle, annee), compteurs), Suite(cle, annee))
        + QStringLiteral(" WHEN %1 STARTING WITH %2 THEN %3 || ")
              .arg(cle, LitteralSql(vues), LitteralSql(Traduire("Vues « Actifs » et « Inactifs » : ")))
        + OuStocke(Cas(Suite(cle, vues), ecrans), Suite(cle, vues)) + QStringLiteral(" END");
    // Exact keys are tried first, then the families. The second CASE has no ELSE, so a key found
    // in neither gives NULL and the caller's OuStocke shows the stored key.
    return QStringLiteral("COALESCE(TRIM(") + Cas(cle, libelles) + QStringLiteral("), ") + familles + u')';
}

} // namespace

// The result is an expression, not a statement: it names its columns through J, so it only works
// where the journal table carries that alias. The labels are written into the text, so they are as
// fresh as the last call.
QString TxVueJournal::SqlNomFiche()
{
    const QString stocke = QStringLiteral("J.LIBELLE_CIBLE");
    const QString cle = QStringLiteral("UPPER(TRIM(J.LIBELLE_CIBLE))");
    // Calling an empty std::function throws, hence the test. While the shell has not filled the
    // hook, rights show by their keys.
    const TxLibelles ecrans = SurCheminsEcrans ? SurCheminsEcrans() : TxLibelles();
    const TxLibelles compteurs = LibellesCompteurs();
    // Document labels are "<kind code> <number>" as the triggers write them.
    const QString espace = QStringLiteral("POSITION(' ' IN J.LIBELLE_CIBLE)");
    // The kind is what stands before the first space: in FACCLI FA-000007 the space is at position
    // 7, so LEFT takes 6 characters, FACCLI.
    const QString genre = Cas(QStringLiteral("LEFT(J.LIBELLE_CIBLE, ") + espace + QStringLiteral(" - 1)"),
                              Codes(TxPiecesVente::TypesConnus(), &TxPiecesVente::LibelleType));
    // SUBSTRING starts on the space itself, which then separates the two parts: "Facture" and "
    // FA-000007". An unknown kind is NULL, joining text to NULL gives NULL, and the whole stored
    // label is shown.
    const QString piece = OuStocke(QStringLiteral("TRIM(") + genre + QStringLiteral(") || SUBSTRING(J.LIBELLE_CIBLE FROM ")
                                       + espace + u')',
                                   stocke);
    // Records named by a code of the software: its label.
    const struct {
        // Pasted between the brackets of an IN, so the names carry their own quotes and commas;
        // one entry can serve several tables.
        const char* Tables;
        QString Libelle;
    } nommes[] = {
        {"'PARAMETRES', 'PARAMETRES_UTILISATEURS'", OuStocke(SqlNomReglage(cle, ecrans, compteurs), stocke)},
        {"'DROITS', 'GROUPES_DROITS'", OuStocke(Cas(cle, ecrans), stocke)},
        {"'PIECES_VENTE_OR'", OuStocke(TxPiecesVente::SqlLibelleEtatAtelier(stocke), stocke)},
        {"'COMPTEURS'", OuStocke(Cas(stocke, compteurs), stocke)},
        {"'ARTICLES_RIVURA'", OuStocke(SqlLibelleNature(stocke), stocke)},
        {"'CONTROLES_TECHNIQUES'",
         OuStocke(Cas(stocke, Codes({QStringLiteral("PER"), QStringLiteral("CV"), QStringLiteral("POL")}, &LibelleNatureControle)),
                  stocke)},
        {"'VEHICULES_GARANTIES'",
         OuStocke(Cas(stocke, Codes(TxGarantieVehicule::Natures(), &TxGarantieVehicule::LibelleNature)), stocke)},
        {"'TARIFS_EXCEPTIONS'",
         OuStocke(Cas(stocke, Codes({QStringLiteral("CLIENT"), QStringLiteral("FAMILLE_CLIENT"), QStringLiteral("CLASSEUR"),
                                     QStringLiteral("TARIF"), QStringLiteral("TOUS")},
                                    &TxTarifs::LibelleTypePortee)),
                  stocke)},
        {"'RELANCES_CONTROLE'",
         OuStocke(Cas(stocke, Libelles({{"COURRIEL", "Relance du contrôle technique par courriel"},
                                        {"AUTRE", "Relance du contrôle technique"}})),
                  stocke)},
    };
    // The test > 1 protects the LEFT inside the branch: a label without a space gives position 0,
    // which would ask for a length of -1.
    QString r = QStringLiteral("CASE WHEN J.TABLE_CIBLE IN ('PIECES_VENTE', 'PIECES_ACHAT') AND ") + espace
        + QStringLiteral(" > 1 THEN ") + piece;
    // No table name stands in two entries, so the order of these branches does not change the
    // result.
    for (const auto& n : nommes)
        r += QStringLiteral(" WHEN J.TABLE_CIBLE IN (") + QLatin1String(n.Tables) + QStringLiteral(") THEN ") + n.Libelle;
    return r + QStringLiteral(" ELSE J.LIBELLE_CIBLE END");
}

QString TxVueJournal::SqlListe() { return SqlJournalAudit(SqlNomFiche()); }

// The columns of the journal's own fields, as SqlJournalAudit names them.
QString TxVueJournal::SqlCles()
{
    // No CASE and no join here, which keeps the reading of the keys cheap. HORODATAGE is renamed
    // QUAND so that the sort and the filter set on that column find it under the same name.
    return QStringLiteral("SELECT J.ID_JOURNAL, J.HORODATAGE AS QUAND, J.POSTE, J.TABLE_CIBLE, J.ID_CIBLE, J.CLE_FONCTION "
                          "FROM JOURNAL_AUDIT J");
}

// These must be names SqlCles returns, QUAND included under its alias. A column added to one of
// the two functions has to be added to the other.
QStringList TxVueJournal::ColonnesLegeres()
{
    return {QStringLiteral("ID_JOURNAL"),  QStringLiteral("QUAND"),   QStringLiteral("POSTE"),
            QStringLiteral("TABLE_CIBLE"), QStringLiteral("ID_CIBLE"), QStringLiteral("CLE_FONCTION")};
}

TxVueJournal::TxVueJournal(QWidget* parent) : TxVueConsultation(parent)
{
    SetTitre(Traduire("Journal des événements"));
    // Called from this constructor's body, where the object is already a TxVueJournal: virtual
    // calls made from Construire reach the overrides below, which they would not from the base
    // constructor.
    Construire();
}

QString TxVueJournal::NomSingulier() { return Traduire("événement"); }
QString TxVueJournal::NomPluriel() { return Traduire("événements"); }

void TxVueJournal::DefinirColonnes()
{
    // Emptying first means a second call rebuilds the columns instead of adding them twice.
    Source()->ViderColonnes();
    AjouterColonne(QStringLiteral("QUAND"), Traduire("Quand"), tcDateHeure, 150, true, true);
    AjouterColonne(QStringLiteral("UTILISATEUR"), Traduire("Utilisateur"), tcTexte, 160);
    AjouterColonne(QStringLiteral("ACTION_LIB"), Traduire("Action"), tcTexte, 130);
    AjouterColonne(QStringLiteral("FICHE"), Traduire("Fiche"), tcTexte, 220);
    AjouterColonne(QStringLiteral("TABLE_CIBLE"), Traduire("Table"), tcTexte, 150);
    AjouterColonne(QStringLiteral("ID_CIBLE"), Traduire("Id"), tcEntier, 70);
    AjouterColonne(QStringLiteral("RESUME"), Traduire("Détail"), tcTexte, 420);
    AjouterColonne(QStringLiteral("POSTE"), Traduire("Poste"), tcTexte, 130);
    AjouterColonne(QStringLiteral("CLE_FONCTION"), Traduire("Écran"), tcTexte, 170);
}

void TxVueJournal::DispositionStandard()
{
    TxVueFichier::DispositionStandard();
    // Several events can carry the same time; the descending ID_JOURNAL settles their order, so
    // rows do not change places between two readings.
    Source()->DefinirTri({{QStringLiteral("QUAND"), stDecroissant}, {QStringLiteral("ID_JOURNAL"), stDecroissant}});
    if (TxColonneListe* c = Source()->Colonne(QStringLiteral("QUAND")))
        c->Filtre = Traduire("12 mois");
    // The values are translated because a rule compares them with the label the column shows, not
    // with a stored code.
    AjouterRegleLigne(Disposition(), QStringLiteral("ACTION_LIB"), Traduire("Suppression"), Couleurs().Danger);
    AjouterRegleLigne(Disposition(), QStringLiteral("ACTION_LIB"), Traduire("Connexion refusée"), Couleurs().Danger);
}

QString TxVueJournal::TexteEvenement(const TxEvenementJournal& e)
{
    // What the workstation claims, then what the engine saw of the connection.
    QString poste = Rogner(e.Poste).isEmpty() ? QString() : Format(Traduire("Poste déclaré : %s"), {Rogner(e.Poste)});
    // The line break goes in only when both parts exist, so an event with just one of them does
    // not start with a blank line.
    const QString connexion = e.ConnexionLisible();
    if (!connexion.isEmpty())
        poste += (poste.isEmpty() ? QString() : QStringLiteral("\r\n")) + connexion;
    // An event without a target record, its id 0 or less, leaves the place after the table's name
    // empty instead of showing #0.
    return Format(QStringLiteral("%s  -  %s\r\n%s  %s  %s\r\n%s\r\n\r\n%s"),
                  {e.Quand.VersDateHeure().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")), e.Utilisateur,
                   Traduire(e.ActionLisible()), e.Table_,
                   e.IdCible > 0 ? QStringLiteral("#") + QString::number(e.IdCible) : QString(), poste, Rogner(e.Detail)});
}

// The row's key is its ID_JOURNAL as text. A key that is not a number, or an event that can no
// longer be read, ends without a box.
void TxVueJournal::OuvrirSansFiche(int ligne)
{
    bool ok = false;
    const qint64 id = CleDeLigne(ligne).toLongLong(&ok);
    if (!ok)
        return;
    TxEvenementJournal e;
    if (!LireEvenementJournal(id, e))
        return;
    Informer(TxPhrase::DuProgramme(TexteEvenement(e)), Traduire("Détail de l'événement"));
}

// Colours the text only; disposition is used without a test, so it must point to an existing
// layout.
void AjouterRegleLigne(TxDispositionListe* disposition, const QString& colonne, const QString& valeur, TColor texte)
{
    disposition->AjouterRegle(RegleCouleur(colonne, valeur, texte));
}

} // namespace zov
