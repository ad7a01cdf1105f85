/*
 * Loads, saves and deletes the customer, article and supplier families, three tables that share
 * one tree structure through CODE_PARENT. The common work is done by helpers that receive a
 * TxTableFamille with the SQL of the table concerned; the public classes add their own columns. A
 * save checks the chain of parents before writing and again under lock, so that no family becomes
 * its own ancestor. Article families also carry sales and purchase accounts per VAT code, which a
 * family without any takes from its nearest ancestor that has some.
 */
#include "data/reference/Familles.h"

#include "core/EnregistrementIncertain.h"
#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "data/reference/Comptabilite.h"
#include "data/reference/ListesChoix.h"
#include "core/ValeursSql.h"

#include <QHash>
#include <QRegularExpression>

namespace zov {

namespace {

// A parent chain is not walked further than this.
constexpr int PasMax = 100;
// Accounts are not inherited from further up than this.
constexpr int NiveauxComptesMax = 12;

// The statements of one family table, written out in full.
struct TxTableFamille {
    // Key given to TxReferences::Vider after a save or a deletion, so that the choice list of this
    // family kind is not served with its old content.
    const char* CleListe;
    const char* Parent;
    const char* ParentVerrouille;
    const char* Arbre;
    const char* Existe;
    const char* Utilisations;
    const char* Supprimer;
};

// Filled by position: the strings must stay in the order of the fields of TxTableFamille, since
// all are plain text and a swap would compile. Utilisations counts the customers of the family,
// not its child families.
const TxTableFamille TableClient = {
    "famillesclient",
    "SELECT CODE_PARENT FROM FAMILLES_CLIENT WHERE CODE = ?",
    "SELECT CODE_PARENT FROM FAMILLES_CLIENT WHERE CODE = ? WITH LOCK",
    "SELECT CODE, LIBELLE, CODE_PARENT FROM FAMILLES_CLIENT ORDER BY CODE",
    "SELECT COUNT(*) FROM FAMILLES_CLIENT WHERE CODE = ?",
    "SELECT COUNT(*) FROM TIERS_CLIENT WHERE FAMILLE = ?",
    "DELETE FROM FAMILLES_CLIENT WHERE CODE = ?",
};

const TxTableFamille TableArticle = {
    "famillesarticle",
    "SELECT CODE_PARENT FROM FAMILLES_ARTICLE WHERE CODE = ?",
    "SELECT CODE_PARENT FROM FAMILLES_ARTICLE WHERE CODE = ? WITH LOCK",
    "SELECT CODE, LIBELLE, CODE_PARENT FROM FAMILLES_ARTICLE ORDER BY CODE",
    "SELECT COUNT(*) FROM FAMILLES_ARTICLE WHERE CODE = ?",
    "SELECT COUNT(*) FROM ARTICLES WHERE FAMILLE = ?",
    "DELETE FROM FAMILLES_ARTICLE WHERE CODE = ?",
};

const TxTableFamille TableFournisseur = {
    "famillesfournisseur",
    "SELECT CODE_PARENT FROM FAMILLES_FOURNISSEUR WHERE CODE = ?",
    "SELECT CODE_PARENT FROM FAMILLES_FOURNISSEUR WHERE CODE = ? WITH LOCK",
    "SELECT CODE, LIBELLE, CODE_PARENT FROM FAMILLES_FOURNISSEUR ORDER BY CODE",
    "SELECT COUNT(*) FROM FAMILLES_FOURNISSEUR WHERE CODE = ?",
    "SELECT COUNT(*) FROM TIERS_FOURNISSEUR WHERE FAMILLE = ?",
    "DELETE FROM FAMILLES_FOURNISSEUR WHERE CODE = ?",
};

QString MessageCycle()
{
    return Traduire("Cette famille serait son propre parent, directement ou par la chaîne de ses parents.");
}

// The walk from the proposed parent up its chain. Locked, it takes each
// ancestor's row: a workstation that is changing one of them at the same
// time makes this save fail instead of both closing a loop unseen.
bool Cycle(const TxTableFamille& t, const QString& code, const QString& parent, bool verrouiller)
{
    const QString c = Rogner(code);
    QString p = Rogner(parent);
    // A family without a code or without a parent cannot close a loop.
    if (c.isEmpty() || p.isEmpty())
        return false;
    if (EgauxSansCasse(p, c))
        return true;
    // WITH LOCK makes Firebird hold each row read until the transaction ends, so the locked form
    // belongs inside the saving transaction. The plain form is enough for the early check.
    auto q = Connexion().Requete(QString::fromLatin1(verrouiller ? t.ParentVerrouille : t.Parent));
    // With C under B and B under A, giving A the parent C walks C, B, A and finds the family
    // itself: a cycle. The step limit ends the walk when stored parents already loop among
    // themselves without passing through this family.
    for (int i = 0; i < PasMax; ++i) {
        if (EgauxSansCasse(p, c))
            return true;
        q->LierPositions({p});
        // A parent code without a row ends the chain just like a top-level family does.
        p = q->Ouvrir() ? Rogner(q->Champ(0).Texte()) : QString();
        // Closed at each step, because the same statement is bound again for the next ancestor.
        q->Fermer();
        if (p.isEmpty())
            return false;
    }
    return false;
}

// Lists the families that can be chosen as parent of the one being edited: all except itself and
// its descendants, which would close a loop. With A above B above C, editing B offers A alone. The
// save checks again, since the tree may change meanwhile.
QVector<TxCodeLibelle> ParentsFamille(const TxTableFamille& t, const QString& code)
{
    struct Ligne {
        QString Code;
        QString Libelle;
    };
    QVector<Ligne> lignes;
    // Code to parent code, so that each walk below stays in memory instead of running a query per
    // ancestor.
    QHash<QString, QString> parents;
    auto q = Connexion().Requete(QString::fromLatin1(t.Arbre));
    for (bool ok = q->Ouvrir(); ok; ok = q->Suivant()) {
        const QString c = Rogner(q->Champ(0).Texte());
        lignes.push_back({c, Rogner(q->Champ(1).Texte())});
        parents.insert(c, Rogner(q->Champ(2).Texte()));
    }
    const QString edite = Rogner(code);
    // The same walk as Cycle, over the rows read once.
    const auto cycle = [&](QString p) {
        for (int i = 0; i < PasMax && !p.isEmpty(); ++i) {
            if (EgauxSansCasse(p, edite))
                return true;
            // A code missing from the hash gives an empty string, which ends the loop.
            p = parents.value(p);
        }
        return false;
    };
    QVector<TxCodeLibelle> r;
    for (const Ligne& l : lignes) {
        // A new family has no code yet and therefore no descendants, so nothing is left out.
        if (!edite.isEmpty() && (EgauxSansCasse(l.Code, edite) || cycle(l.Code)))
            continue;
        TxCodeLibelle e;
        e.Code = l.Code;
        e.Libelle = l.Libelle;
        r.push_back(e);
    }
    return r;
}

bool ExisteFamille(const TxTableFamille& t, const QString& code)
{
    return Connexion().ScalaireEntier(QString::fromLatin1(t.Existe), {Rogner(code)}, 0) > 0;
}

int32_t UtilisationsFamille(const TxTableFamille& t, const QString& code)
{
    return Connexion().ScalaireEntier(QString::fromLatin1(t.Utilisations), {Rogner(code)}, 0);
}

void SupprimerFamille(const TxTableFamille& t, const QString& code)
{
    // The choice list is emptied only after this block has returned: when the deletion fails with
    // an exception, the list is left alone.
    Connexion().DansTransaction([&] { Connexion().Executer(QString::fromLatin1(t.Supprimer), {Rogner(code)}); });
    TxReferences::Vider(QString::fromLatin1(t.CleListe));
}

// Checks the parent, writes the row (update when existant, else insert;
// the key bound last), checks the chain again under lock, and gives the
// record the stored code.
template <class F>
QString EnregistrerFamille(const TxTableFamille& t, F& famille, const char* maj, const char* ajout, QVariantList valeurs)
{
    // Code and parent are taken as they stand, and every later step uses these copies. The code is
    // the key of the update and is not among the columns it sets, so a save cannot rename a
    // family.
    const QString code = famille.Code;
    const QString parent = famille.CodeParent;
    // This first check runs without locks and before any write, so that the usual mistake is
    // refused cheaply. It cannot see a change another workstation makes between here and the
    // write.
    if (Cycle(t, code, parent, false))
        throw EZov(MessageCycle());
    QString r;
    Connexion().DansTransaction([&] {
        auto q = Connexion().Requete(QString::fromLatin1(famille.Existant ? maj : ajout));
        // Both statements must therefore take the same values in the same order and have CODE as
        // their last parameter, even in the INSERT.
        valeurs.push_back(Rogner(code));
        q->LierPositions(valeurs);
        q->Executer();
        NoterCreation(*q);
        if (!q->Eof())
            r = Rogner(q->Champ(0).Texte());
        // No code came back, as when an update finds its row gone. Throwing inside the block
        // cancels the transaction.
        if (r.isEmpty())
            throw EZov(Traduire("La famille n'a pas pu être enregistrée."));
        // Repeated with the ancestors' rows locked, which the check above could not guarantee. A
        // cycle found now throws and takes the row just written back with it.
        if (Cycle(t, code, parent, true))
            throw EZov(MessageCycle());
    });
    TxReferences::Vider(QString::fromLatin1(t.CleListe));
    // The record is updated only once the write has gone through; after an exception it still has
    // its former Existant, so a retry picks the same statement.
    famille.Code = r;
    famille.Existant = true;
    return r;
}

template <class F>
F NouvelleFamille()
{
    F f;
    f.Vider();
    return f;
}

// The family's row: sql reads CODE, LIBELLE and CODE_PARENT first, then
// what suite takes from column 3 on. An unknown code gives a new record.
template <class F, class Suite>
F LireFamille(const char* sql, const QString& code, Suite suite)
{
    // Starts from the defaults of Vider, which is what the caller gets back for an unknown code,
    // with Existant as Vider leaves it.
    F f = NouvelleFamille<F>();
    auto q = Connexion().Requete(QString::fromLatin1(sql));
    q->Lier(0, Rogner(code));
    if (!q->Ouvrir())
        return f;
    f.Code = Rogner(q->Champ(0).Texte());
    f.Libelle = Rogner(q->Champ(1).Texte());
    f.CodeParent = Rogner(q->Champ(2).Texte());
    // Runs while the query is still on its row; suite must read the columns in the order of the
    // SELECT it was written for.
    suite(*q, f);
    f.Existant = true;
    return f;
}

} // namespace

// Such a line stores nothing: EnregistrerComptes skips it, which is how clearing both accounts
// removes them.
bool TxCompteFamille::EstVide() const { return Rogner(CompteVente).isEmpty() && Rogner(CompteAchat).isEmpty(); }

// --- Customer families

TxFamilleClient TxFamillesClient::Nouveau() { return NouvelleFamille<TxFamilleClient>(); }

TxFamilleClient TxFamillesClient::Lire(const QString& code)
{
    return LireFamille<TxFamilleClient>(
        "SELECT CODE, LIBELLE, CODE_PARENT, TYPE_TARIF, CATEGORIE_VENTE, MODE_REGLEMENT, FRAIS_FACTURATION, "
        "SECTEUR_GEO, ID_REPRESENTANT, UNE_FACTURE_PAR_BL, UNE_FACTURE_PAR_CDE FROM FAMILLES_CLIENT WHERE CODE = ?",
        code, [](TxRequete& q, TxFamilleClient& f) {
            // Column numbers follow the SELECT above, counted from 0, with 0 to 2 already read by
            // LireFamille. Adding a column in the middle shifts all those after it.
            f.TypeTarif = Rogner(q.Champ(3).Texte());
            f.CategorieVente = Rogner(q.Champ(4).Texte());
            f.ModeReglement = Rogner(q.Champ(5).Texte());
            f.FraisFacturation = q.Champ(6).Devise();
            f.SecteurGeo = Rogner(q.Champ(7).Texte());
            f.IdRepresentant = q.Champ(8).Entier(0);
            f.UneFactureParBl = q.Champ(9).Booleen(false);
            f.UneFactureParCde = q.Champ(10).Booleen(false);
        });
}

bool TxFamillesClient::Existe(const QString& code) { return ExisteFamille(TableClient, code); }

int32_t TxFamillesClient::NbUtilisations(const QString& code) { return UtilisationsFamille(TableClient, code); }

QVector<TxCodeLibelle> TxFamillesClient::Parents(const QString& code) { return ParentsFamille(TableClient, code); }

QString TxFamillesClient::Enregistrer(TxFamilleClient& famille)
{
    const TxFamilleClient& f = famille;
    // One list of ten values serves both statements, so their columns must stay in the same order;
    // EnregistrerFamille adds the code as the eleventh. Blank codes go in as null instead of an
    // empty text.
    return EnregistrerFamille(
        TableClient, famille,
        "UPDATE FAMILLES_CLIENT SET LIBELLE = ?, CODE_PARENT = ?, TYPE_TARIF = ?, CATEGORIE_VENTE = ?, "
        "MODE_REGLEMENT = ?, FRAIS_FACTURATION = ?, SECTEUR_GEO = ?, ID_REPRESENTANT = ?, UNE_FACTURE_PAR_BL = ?, "
        "UNE_FACTURE_PAR_CDE = ? WHERE CODE = ? RETURNING CODE",
        "INSERT INTO FAMILLES_CLIENT (LIBELLE, CODE_PARENT, TYPE_TARIF, CATEGORIE_VENTE, MODE_REGLEMENT, "
        "FRAIS_FACTURATION, SECTEUR_GEO, ID_REPRESENTANT, UNE_FACTURE_PAR_BL, UNE_FACTURE_PAR_CDE, CODE) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING CODE",
        {Rogner(f.Libelle), TexteOuNull(f.CodeParent), TexteOuNull(f.TypeTarif), TexteOuNull(f.CategorieVente),
         TexteOuNull(f.ModeReglement), QVariant::fromValue(f.FraisFacturation), TexteOuNull(f.SecteurGeo),
         IdOuNull(f.IdRepresentant), f.UneFactureParBl, f.UneFactureParCde});
}

void TxFamillesClient::Supprimer(const QString& code) { SupprimerFamille(TableClient, code); }

// Gives at most maximum customers, by code. A maximum of 0 or less is raised to 1, so it does not
// mean "no limit".
QVector<TxClientDeFamille> TxFamillesClient::Clients(const QString& code, int32_t maximum)
{
    QVector<TxClientDeFamille> r;
    const QString c = Rogner(code);
    if (c.isEmpty())
        return r;
    auto q = Connexion().Requete(QStringLiteral(
        "SELECT V.ID_TIERS, V.CODE, V.NOM, V.ADRESSE, V.CODE_POSTAL, V.VILLE, V.PAYS, P.NOM, V.ACTIF "
        "FROM V_CLIENTS V LEFT JOIN PAYS P ON P.CODE = V.PAYS WHERE V.FAMILLE = ? ORDER BY V.CODE ROWS ?"));
    q->LierPositions({c, maximum <= 0 ? 1 : maximum});
    for (bool ok = q->Ouvrir(); ok; ok = q->Suivant()) {
        TxClientDeFamille l;
        l.Id = q->Champ(0).Entier();
        l.Code = Rogner(q->Champ(1).Texte());
        l.Nom = Rogner(q->Champ(2).Texte());
        const QString adresse = q->Champ(3).Texte();
        // Only the first line of the address is kept, whichever line end it uses: "12 rue
        // Haute\r\nBât. B" gives "12 rue Haute".
        const qsizetype fin = adresse.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
        l.Adresse = Rogner(fin < 0 ? adresse : adresse.left(fin));
        l.CodePostal = Rogner(q->Champ(4).Texte());
        l.Ville = Rogner(q->Champ(5).Texte());
        const QString pays = Rogner(q->Champ(7).Texte());
        // The country is joined with LEFT JOIN, so a customer whose country code is not in PAYS
        // stays in the list; the name is then null and the code is shown in its place.
        l.Pays = q->Champ(7).EstNull() ? Rogner(q->Champ(6).Texte()) : pays;
        l.Actif = q->Champ(8).Booleen(false);
        r.push_back(l);
    }
    return r;
}

// --- Article families

TxFamilleArticle TxFamillesArticle::Nouveau() { return NouvelleFamille<TxFamilleArticle>(); }

TxFamilleArticle TxFamillesArticle::Lire(const QString& code)
{
    return LireFamille<TxFamilleArticle>(
        "SELECT CODE, LIBELLE, CODE_PARENT, NIVEAU, COEFFICIENT, VALORISATION, UNITE_VENTE, UNITE_STOCKAGE, "
        "EQUIV_STOCKAGE_VENTE, GESTION_STOCK, COEFF_FACTURATION, MODIFIE_LE FROM FAMILLES_ARTICLE WHERE CODE = ?",
        code, [](TxRequete& q, TxFamilleArticle& f) {
            // The fallbacks for null columns are chosen to be neutral: level 1, stock managed and,
            // further down, an invoicing coefficient of 1.
            f.Niveau = q.Champ(3).Entier(1);
            f.Coefficient = q.Champ(4).Double(0);
            f.Valorisation = Rogner(q.Champ(5).Texte());
            f.UniteVente = Rogner(q.Champ(6).Texte());
            f.UniteStockage = Rogner(q.Champ(7).Texte());
            f.EquivStockageVente = q.Champ(8).Double(0);
            f.GestionStock = q.Champ(9).Booleen(true);
            f.CoeffFacturation = q.Champ(10).Double(1.0);
            f.ModifieLe = q.Champ(11).Date();
        });
}

bool TxFamillesArticle::Existe(const QString& code) { return ExisteFamille(TableArticle, code); }

int32_t TxFamillesArticle::NbUtilisations(const QString& code) { return UtilisationsFamille(TableArticle, code); }

QVector<TxCodeLibelle> TxFamillesArticle::Parents(const QString& code) { return ParentsFamille(TableArticle, code); }

QString TxFamillesArticle::Enregistrer(TxFamilleArticle& famille)
{
    const TxFamilleArticle& f = famille;
    // A level of 0 or less is saved as 1, and an invoicing coefficient of 0 as 1.0. MODIFIE_LE is
    // set by the database clock and so has no value in the list, which leaves ten values before
    // the code.
    return EnregistrerFamille(
        TableArticle, famille,
        "UPDATE FAMILLES_ARTICLE SET LIBELLE = ?, CODE_PARENT = ?, NIVEAU = ?, COEFFICIENT = ?, VALORISATION = ?, "
        "UNITE_VENTE = ?, UNITE_STOCKAGE = ?, EQUIV_STOCKAGE_VENTE = ?, GESTION_STOCK = ?, COEFF_FACTURATION = ?, "
        "MODIFIE_LE = CURRENT_TIMESTAMP WHERE CODE = ? RETURNING CODE",
        "INSERT INTO FAMILLES_ARTICLE (LIBELLE, CODE_PARENT, NIVEAU, COEFFICIENT, VALORISATION, UNITE_VENTE, "
        "UNITE_STOCKAGE, EQUIV_STOCKAGE_VENTE, GESTION_STOCK, COEFF_FACTURATION, MODIFIE_LE, CODE) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, CURRENT_TIMESTAMP, ?) RETURNING CODE",
        {Rogner(f.Libelle), TexteOuNull(f.CodeParent), f.Niveau <= 0 ? 1 : f.Niveau, f.Coefficient,
         TexteOuNull(f.Valorisation), TexteOuNull(f.UniteVente), TexteOuNull(f.UniteStockage), f.EquivStockageVente,
         f.GestionStock, f.CoeffFacturation == 0 ? 1.0 : f.CoeffFacturation});
}

void TxFamillesArticle::Supprimer(const QString& code) { SupprimerFamille(TableArticle, code); }

// Gives one line per active VAT code, plus the inactive ones for which this family still has
// accounts, so that these remain visible. The family is tested in the join condition rather than
// in WHERE, which keeps the VAT codes without accounts, with both left empty.
QVector<TxCompteFamille> TxFamillesArticle::Comptes(const QString& code)
{
    QVector<TxCompteFamille> r;
    auto q = Connexion().Requete(QStringLiteral(
        "SELECT T.CODE, T.LIBELLE, T.TAUX, F.COMPTE_VENTE, F.COMPTE_ACHAT FROM TVA T "
        "LEFT JOIN FAMILLES_COMPTA F ON F.CODE_TVA = T.CODE AND F.CODE_FAMILLE = ? "
        "WHERE T.ACTIF IS TRUE OR F.CODE_TVA IS NOT NULL ORDER BY T.TAUX, T.CODE"));
    q->Lier(0, Rogner(code));
    for (bool ok = q->Ouvrir(); ok; ok = q->Suivant()) {
        TxCompteFamille c;
        c.CodeTva = Rogner(q->Champ(0).Texte());
        c.LibelleTva = Rogner(q->Champ(1).Texte());
        c.Taux = q->Champ(2).Double(0);
        c.CompteVente = Rogner(q->Champ(3).Texte());
        c.CompteAchat = Rogner(q->Champ(4).Texte());
        r.push_back(c);
    }
    return r;
}

// Replaces the whole set of accounts: the list must be complete, as a VAT code left out of it
// loses its accounts.
void TxFamillesArticle::EnregistrerComptes(const QString& code, const QVector<TxCompteFamille>& comptes)
{
    const QString famille = Rogner(code);
    if (famille.isEmpty())
        return;
    // Deletion and insertions share one transaction, so an exception on one account, from the
    // length check or the database, also brings back the rows deleted first.
    Connexion().DansTransaction([&] {
        Connexion().Executer(QStringLiteral("DELETE FROM FAMILLES_COMPTA WHERE CODE_FAMILLE = ?"), {famille});
        auto q = Connexion().Requete(QStringLiteral(
            "INSERT INTO FAMILLES_COMPTA (CODE_FAMILLE, CODE_TVA, COMPTE_VENTE, COMPTE_ACHAT) VALUES (?, ?, ?, ?)"));
        for (const TxCompteFamille& c : comptes) {
            const QString tva = Rogner(c.CodeTva);
            if (c.EstVide() || tva.isEmpty())
                continue;
            // The label names the VAT code and which of the two accounts is being checked, so that
            // a message can point to the right entry among many lines.
            const QString vente = TxComptabilite::ControlerLongueurCompte(
                c.CompteVente, Format(Traduire("TVA %s, le compte de vente"), {tva}));
            const QString achat = TxComptabilite::ControlerLongueurCompte(
                c.CompteAchat, Format(Traduire("TVA %s, le compte d'achat"), {tva}));
            q->LierPositions({famille, tva, TexteOuNull(vente), TexteOuNull(achat)});
            q->Executer();
        }
    });
}

// Climbs from the family towards its top ancestor and stops at the first level that has an account
// for this VAT code. Returns false with both texts empty when no level has one.
bool TxFamillesArticle::ComptesHerites(const QString& code, const QString& codeTva, QString& vente, QString& achat)
{
    vente.clear();
    achat.clear();
    QString f = Rogner(code);
    const QString t = Rogner(codeTva);
    if (f.isEmpty() || t.isEmpty())
        return false;
    // The LEFT JOIN returns the family's row even when it has no accounts for this VAT code,
    // because its parent is needed to go on climbing.
    auto q = Connexion().RequeteGardee(QStringLiteral(
        "SELECT A.CODE_PARENT, C.COMPTE_VENTE, C.COMPTE_ACHAT FROM FAMILLES_ARTICLE A "
        "LEFT JOIN FAMILLES_COMPTA C ON C.CODE_FAMILLE = A.CODE AND C.CODE_TVA = ? WHERE A.CODE = ?"));
    // The family itself counts as the first of the twelve levels, so at most eleven ancestors are
    // looked at. The limit also ends the walk if the stored parents form a loop.
    for (int niveau = 0; niveau < NiveauxComptesMax; ++niveau) {
        q->LierPositions({t, f});
        if (!q->Ouvrir())
            return false;
        const QString parent = Rogner(q->Champ(0).Texte());
        const QString v = Rogner(q->Champ(1).Texte());
        const QString a = Rogner(q->Champ(2).Texte());
        q->Fermer();
        // The accounts are taken as a pair from one level. A family with a sales account only
        // gives an empty purchase account, even if its parent has one; the two are not completed
        // from different levels.
        if (!v.isEmpty() || !a.isEmpty()) {
            vente = v;
            achat = a;
            return true;
        }
        f = parent;
        if (f.isEmpty())
            return false;
    }
    return false;
}

// --- Supplier families

TxFamilleFournisseur TxFamillesFournisseur::Nouveau() { return NouvelleFamille<TxFamilleFournisseur>(); }

TxFamilleFournisseur TxFamillesFournisseur::Lire(const QString& code)
{
    // Supplier families have no columns beyond the three that LireFamille reads, hence the empty
    // function.
    return LireFamille<TxFamilleFournisseur>("SELECT CODE, LIBELLE, CODE_PARENT FROM FAMILLES_FOURNISSEUR WHERE CODE = ?",
                                             code, [](TxRequete&, TxFamilleFournisseur&) {});
}

bool TxFamillesFournisseur::Existe(const QString& code) { return ExisteFamille(TableFournisseur, code); }

int32_t TxFamillesFournisseur::NbUtilisations(const QString& code) { return UtilisationsFamille(TableFournisseur, code); }

QVector<TxCodeLibelle> TxFamillesFournisseur::Parents(const QString& code) { return ParentsFamille(TableFournisseur, code); }

QString TxFamillesFournisseur::Enregistrer(TxFamilleFournisseur& famille)
{
    // Only two values here, in the order shared by both statements; the code is again appended
    // last by EnregistrerFamille.
    return EnregistrerFamille(
        TableFournisseur, famille,
        "UPDATE FAMILLES_FOURNISSEUR SET LIBELLE = ?, CODE_PARENT = ? WHERE CODE = ? RETURNING CODE",
        "INSERT INTO FAMILLES_FOURNISSEUR (LIBELLE, CODE_PARENT, CODE) VALUES (?, ?, ?) RETURNING CODE",
        {Rogner(famille.Libelle), TexteOuNull(famille.CodeParent)});
}

void TxFamillesFournisseur::Supprimer(const QString& code) { SupprimerFamille(TableFournisseur, code); }

} // namespace zov
