/*
 * Reads the old Client and Fournisseur tables row by row and saves each row as a third party of
 * the dossier, with its addresses, contacts and note. Both steps run the same path: read the row,
 * collect the columns that have no field as text for the note, build the addresses, then the
 * contacts, then save through c.Tenter. The ids obtained go into the maps of the context, where
 * customers and suppliers share c.Clients under different keys. The payment modes and customer
 * families are looked up in the context, so they have to be filled before these steps for a record
 * to receive them.
 */
#include "migration/Tiers.h"

#include "core/Connexion.h"
#include "core/Types.h"
#include "data/reference/Clients.h"
#include "data/reference/Fournisseurs.h"
#include "migration/Cible.h"
#include "migration/Fiches.h"

namespace zov {

namespace {

// Joins the two halves of a street address, and starts a new line of the note for an unknown
// country.
const QString Crlf = QStringLiteral("\r\n");
// The dossier's column of the street lines.
constexpr int LargeurAdresse = 500;

// Columns that ReprendreClients carries into a field of its own. The list goes to
// ColonnesRestantes, whose text ends up in the note, so a column newly read by the step belongs
// here too.
const QStringList& ClientsUtilisees()
{
    static const QStringList l =
        NomsColonnes({"Code",     "Nom",       "Civilite",      "Famille",     "ModeReg",       "FacAdr",      "FacAdr1", "FacCp",
              "FacVille", "FacTel",    "FacFax",        "FacCorres",   "LivAdr",        "LivAdr1",     "LivCp",   "LivVille",
              "LivTel",   "LivFax",    "LivCorres",     "Compte",      "Remise",        "Memo",        "FacPays", "LivPays",
              "FacPortable", "FacEMail", "FacAdInternet", "LivPortable", "LivEMail", "LivAdInternet", "DateCreation"});
    return l;
}

// Columns kept out of the leftover text although no field takes their content as such.
// CompteBloque and ExclureRelance are the exception: the step does read them, as flags of the
// customer.
const QStringList& ClientsIgnorees()
{
    static const QStringList l = NomsColonnes({"Ca", "Solde", "NbFact", "DateDerniereFacture", "NDerniereFacture", "Solde Cpt", "Ca Cpt",
                                       "Caisse_CA_Ht", "Caisse_CA_HtRemise", "Caisse_CA_TTC", "DateModification", "CodeVehiPrinc",
                                       "TypeTarif", "ExclureRelance", "CompteBloque", "Monnaie", "Documents"});
    return l;
}

const QStringList& FournisseursUtilisees()
{
    static const QStringList l = NomsColonnes({"Code", "Nom", "Adresse", "Adresse1", "CodePostal", "Ville", "Telephone", "Fax", "Correspondant",
                                       "Compte", "Reglement", "Memo", "Pays", "Portable", "EMail", "AdInternet"});
    return l;
}

// Unlike for customers, the creation date is among the columns left behind: ReprendreFournisseurs
// does not put it back.
const QStringList& FournisseursIgnorees()
{
    static const QStringList l = NomsColonnes({"CA", "DateD", "DateDCde", "Solde", "DateCreation", "DateModification", "Monnaie"});
    return l;
}

// Ignores case, so that an address typed once in capitals and once in small letters counts as the
// same one.
bool Egaux(const QString& a, const QString& b) { return xMajuscules(a) == xMajuscules(b); }

// The code a third party of this run is saved under: its own, or, when an
// earlier one of the run or of the dossier has it ignoring case, the next
// free one within 20 characters.
QString CodeLibre(const QSet<QString>& pris, const QString& code) { return xCodeLibre(pris, code, 20); }

QString Lignes(const TxLecteur& l, const QString& premiere, const QString& seconde)
{
    // The trim matters when a half is missing: two empty columns must give an empty text and not a
    // lone line break, because the delivery address test relies on isEmpty.
    return Rogner(l.S(premiere) + Crlf + l.S(seconde));
}

// The country of an address; an old country the dossier does not know goes
// into the note, as the country step's warning says.
QString Pays(TxContexte& c, const TxLecteur& l, const QString& colonne, QString& restantes)
{
    // The text is appended to restantes, so the caller must have filled that string before the
    // call and must build the note after it.
    const QString ancien = l.S(colonne);
    const QString code = CodePays(c, ancien);
    if (code.isEmpty())
        restantes += Crlf + colonne + QStringLiteral(" : ") + ancien;
    return code;
}

TxContactTiers Contact(const QString& nom, const QString& tel, const QString& fax, const QString& portable, const QString& email,
                       const QString& site)
{
    TxContactTiers k;
    k.Vider();
    // Set after Vider, which would otherwise wipe it. The same order holds for the delivery
    // address built in ReprendreClients.
    k.Nouvelle = true;
    k.Actif = true;
    k.Nom = xTronquer(nom, 120);
    k.Telephone = xTronquer(tel, 25);
    k.Telecopie = xTronquer(fax, 25);
    k.Portable = xTronquer(portable, 25);
    k.Email = xTronquer(email, 120);
    k.SiteInternet = xTronquer(site, 120);
    return k;
}

bool UnRempli(const TxLecteur& l, std::initializer_list<const char*> colonnes)
{
    // Stops at the first column that holds text. The names are read as Latin-1, which is enough
    // for the plain ASCII names passed here.
    for (const char* c : colonnes)
        if (!l.S(QString::fromLatin1(c)).isEmpty())
            return true;
    return false;
}

// The texts cut to the dossier's widths.
void Remplir(TxAdresseTiers& a, const QString& nom, const QString& lignes, const QString& cp, const QString& ville, const QString& pays)
{
    a.Nom = xTronquer(nom, 120);
    a.Adresse = xTronquer(lignes, LargeurAdresse);
    a.CodePostal = xTronquer(cp, 10);
    a.Ville = xTronquer(ville, 60);
    // Not cut like the others: it is already a code of the dossier, or empty when CodePays found
    // none.
    a.Pays = pays;
}

} // namespace

// Takes over the customers. The lookups (tariff, families, sale categories, codes already taken)
// are set up before the loop, then each row is read, named, given its addresses and contacts, and
// saved on its own. A refused row is still counted as read but gets no entry in the maps, so the
// closing line can say for instance 98 taken over out of 100.
void ReprendreClients(TxContexte& c)
{
    TxRapport& r = c.Rapport;
    TxSource& s = c.Source;
    const QString gestion = s.Gestion();
    r.Etape(QStringLiteral("Clients"));
    // One tariff serves all the customers of the run: the first active one by ORDRE, then by CODE.
    // The old TypeTarif column is not used.
    const QString tarif = xScalaireTexte(QStringLiteral("SELECT FIRST 1 CODE FROM TYPES_TARIF WHERE ACTIF ORDER BY ORDRE, CODE"));
    const QString table = QStringLiteral("Client");
    const QMap<QString, QString> constantes = s.ColonnesConstantes(gestion, table);
    NoterConstantes(c, table, constantes);

    // Old family code, upper-cased, to its label. The label is what StatutClient receives further
    // down; without the table the map stays empty and the status rests on the civility.
    QHash<QString, QString> familles;
    const QString tableFamilles = QStringLiteral("Famille Client");
    if (s.ATable(gestion, tableFamilles)) {
        // Every column: one the table lacks reads as empty.
        std::unique_ptr<TxLecteur> f = s.Lire(gestion, TxRequeteAccess(tableFamilles));
        for (; !f->Fin(); f->Suivant())
            familles.insert(xMajuscules(f->S(QStringLiteral("Code"))), f->S(QStringLiteral("Nom")));
        f->Fermer();
    }
    // Civilities, categories and countries only grow during the step.
    QSet<QString> civilites;
    QHash<QString, QString> categories;
    // Gives the sale category of a country through its zone, asking the database once per country
    // and keeping the answer. An empty country counts as FR, so an address whose country was
    // unknown still gets the category of France.
    const auto categorie = [&](const QString& pays) {
        const QString p = pays.isEmpty() ? QStringLiteral("FR") : pays;
        auto it = categories.constFind(p);
        if (it == categories.constEnd())
            it = categories.insert(p, xScalaireTexte(QStringLiteral("SELECT FIRST 1 CV.CODE FROM CATEGORIES_VENTE CV JOIN PAYS P ON "
                                                                    "P.ZONE = CV.ZONE WHERE P.CODE = ? ORDER BY CV.CODE"),
                                                     {p}));
        return *it;
    };

    // Filled from the dossier first, then by each customer read, so that a new code clashes
    // neither with what was there before nor with an earlier row.
    QSet<QString> pris;          // upper-cased codes of the dossier's customers
    QHash<QString, QString> par; // the old code that took each of them in this run
    {
        std::unique_ptr<TxRequete> q = Connexion().Requete(QStringLiteral("SELECT CODE FROM TIERS WHERE TYPE_TIERS = 'CLIENT'"));
        for (q->Ouvrir(); !q->Eof(); q->Suivant())
            pris.insert(xMajuscules(q->Champ(0).Texte()));
        q->Fermer();
    }
    // The sort decides which of two clashing codes comes first and so keeps its own; the later one
    // is renamed.
    std::unique_ptr<TxLecteur> l = s.Lire(gestion, TxRequeteAccess(table).Trier({QStringLiteral("Code")}), table);
    for (; !l->Fin(); l->Suivant()) {
        c.Nb.Ajouter(QStringLiteral("clients lus"));
        const QString ancien = l->S(QStringLiteral("Code"));
        TxFicheClient f = TxClients::Nouveau();
        // Cut before the search, because the cut itself can create a clash: two old codes of 25
        // characters that share their first 20 become the same code here.
        f.Code = CodeLibre(pris, xTronquer(ancien, 20));
        const bool renomme = f.Code != xTronquer(ancien, 20);
        if (renomme) {
            c.Nb.Ajouter(QStringLiteral("codes clients renommes"));
            // par knows only the codes taken during this run. When the clash is with a customer
            // already in the dossier, the message falls back on the cut code itself.
            r.Avertir(xFormat(QStringLiteral("client %s : même code que le client %s à la casse près ; repris sous le code %s, ses documents le suivent"),
                              {ancien, par.value(xMajuscules(xTronquer(ancien, 20)), xTronquer(ancien, 20)), f.Code}));
        }
        // Reserved before the save, so a customer refused later still holds its code and the next
        // clash does not reuse it.
        pris.insert(xMajuscules(f.Code));
        par.insert(xMajuscules(f.Code), ancien);

        QString nom = l->S(QStringLiteral("Nom"));
        QString civilite;
        const QString ancienneCivilite = l->S(QStringLiteral("Civilite"));
        // A civility the dossier cannot code is not lost: it goes back in front of the name. With
        // "Hoirs" and "Martin" the name becomes "Hoirs Martin" and the civility is left empty.
        if (!CodeCivilite(c, ancienneCivilite, civilite, &civilites)) {
            nom = Rogner(ancienneCivilite + u' ' + nom);
            civilite.clear();
            c.Nb.Ajouter(QStringLiteral("civilites remises devant le nom"));
        }

        const QString famille = l->S(QStringLiteral("Famille"));
        // Must come after the civility is settled, since the status is drawn from both the
        // family's label and the civility code.
        f.Statut = StatutClient(famille.isEmpty() ? QString() : familles.value(xMajuscules(famille)), civilite);
        f.Nature = QStringLiteral("CLIENT");
        f.Actif = true;
        f.CompteBloque = l->B(QStringLiteral("CompteBloque"));
        f.ExclureRelances = l->B(QStringLiteral("ExclureRelance"));
        // Family and payment mode are set only when the context knows the old code; otherwise the
        // value given by Nouveau stays.
        if (!famille.isEmpty() && c.FamillesClient.contains(xMajuscules(famille)))
            f.Famille = c.FamillesClient.value(xMajuscules(famille));
        const QString mode = l->S(QStringLiteral("ModeReg"));
        if (!mode.isEmpty() && c.Modes.contains(xMajuscules(mode)))
            f.ModeReglement = c.Modes.value(xMajuscules(mode));
        f.Remise = l->N(QStringLiteral("Remise"));
        f.TypeTarif = tarif;
        const QString compte = l->S(QStringLiteral("Compte"));
        if (!compte.isEmpty())
            f.CompteComptable = xTronquer(compte, 20);
        // A missing date gives no positive day count; the customer then keeps the creation date
        // the store gives it.
        const DateHeure creation = l->D(QStringLiteral("DateCreation"));
        if (creation.Jours() > 0)
            f.CreeLe = creation;

        // Built before the addresses because Pays adds unknown countries to this same text. Moving
        // it lower would lose them.
        QString restantes = ColonnesRestantes(*l, ClientsUtilisees(), {}, constantes, ClientsIgnorees());
        TxAdresseTiers& facturation = PremiereAdresse(f);
        const QString adresseFacturation = Lignes(*l, QStringLiteral("FacAdr"), QStringLiteral("FacAdr1"));
        const QString cpFacturation = l->S(QStringLiteral("FacCp")), villeFacturation = l->S(QStringLiteral("FacVille"));
        // A customer without a name takes its old code as name, so the address always has
        // something to show when the code is filled.
        Remplir(facturation, nom.isEmpty() ? ancien : nom, adresseFacturation, cpFacturation, villeFacturation,
                Pays(c, *l, QStringLiteral("FacPays"), restantes));
        facturation.Civilite = civilite;
        // The first address serves for both uses until a distinct delivery address is found below.
        facturation.FacturationPrincipale = true;
        facturation.LivraisonPrincipale = true;
        f.CategorieVente = categorie(facturation.Pays);

        const QString adresseLivraison = Lignes(*l, QStringLiteral("LivAdr"), QStringLiteral("LivAdr1"));
        const QString cpLivraison = l->S(QStringLiteral("LivCp")), villeLivraison = l->S(QStringLiteral("LivVille"));
        // A second address is made only when the delivery one holds something and differs in
        // street, post code or town. "1 RUE HAUTE" against "1 rue Haute" with the same code and
        // town adds nothing, and a different country alone does not either.
        if ((!adresseLivraison.isEmpty() || !cpLivraison.isEmpty() || !villeLivraison.isEmpty()) &&
            (!Egaux(adresseLivraison, adresseFacturation) || !Egaux(cpLivraison, cpFacturation) || !Egaux(villeLivraison, villeFacturation))) {
            TxAdresseTiers a;
            a.Vider();
            a.Nouvelle = true;
            a.Ordre = 2;
            Remplir(a, facturation.Nom, adresseLivraison, cpLivraison, villeLivraison, Pays(c, *l, QStringLiteral("LivPays"), restantes));
            a.LivraisonPrincipale = true;
            a.FacturationPrincipale = false;
            // Moves the delivery flag so that only one address carries it. It has to be done
            // before the append, which may move the array and leave the reference dangling.
            facturation.LivraisonPrincipale = false;
            f.Adresses << a; // facturation is not used past this point
            c.Nb.Ajouter(QStringLiteral("adresses de livraison"));
        }
        // Read again by index and copied, as the reference may no longer hold; it names the
        // contacts that have no correspondent.
        const QString nomAdresse = f.Adresses[0].Nom;

        f.Contacts.clear();
        const auto v = [&](const char* colonne) { return l->S(QString::fromLatin1(colonne)); };
        if (UnRempli(*l, {"FacTel", "FacFax", "FacPortable", "FacEMail", "FacAdInternet", "FacCorres"}))
            f.Contacts << Contact(v("FacCorres").isEmpty() ? nomAdresse : v("FacCorres"), v("FacTel"), v("FacFax"), v("FacPortable"),
                                  v("FacEMail"), v("FacAdInternet"));
        // Spots delivery details that merely repeat the billing ones, ignoring case. Two empty
        // columns count as equal, so each of the five has to match.
        const bool repete = Egaux(v("LivTel"), v("FacTel")) && Egaux(v("LivPortable"), v("FacPortable")) &&
                            Egaux(v("LivEMail"), v("FacEMail")) && Egaux(v("LivCorres"), v("FacCorres")) && Egaux(v("LivFax"), v("FacFax"));
        if (UnRempli(*l, {"LivTel", "LivFax", "LivPortable", "LivEMail", "LivAdInternet", "LivCorres"}) && !repete) {
            TxContactTiers k = Contact(v("LivCorres").isEmpty() ? nomAdresse : v("LivCorres"), v("LivTel"), v("LivFax"), v("LivPortable"),
                                       v("LivEMail"), v("LivAdInternet"));
            k.Destination = QStringLiteral("LIVRAISON");
            f.Contacts << k;
        }
        // Last use of restantes: by now both countries have had their chance to add a line.
        f.Note = NoteReprise(l->S(QStringLiteral("Memo")), restantes);

        int32_t id = 0;
        // The save and the date update share one attempt, so a failure of the update refuses the
        // customer as a whole instead of leaving it with the wrong date.
        const bool accepte = c.Tenter(QStringLiteral("client ") + ancien, [&] {
            id = TxClients::Enregistrer(f);
            // The store keeps the date of the save: the old one is put back.
            if (creation.Jours() > 0)
                Connexion().Executer(QStringLiteral("UPDATE TIERS SET CREE_LE = ? WHERE ID_TIERS = ?"), {QVariant::fromValue(creation), id});
        });
        if (accepte) {
            // A renamed customer is filed under its exact old code, because the upper-cased key
            // can belong to the one it clashed with. Filing it in Clients would overwrite that
            // entry and send the documents of the first customer to the second.
            if (renomme)
                c.ClientsRenommes.insert(ancien, id);
            else
                c.Clients.insert(xMajuscules(ancien), id);
            c.Nb.Ajouter(QStringLiteral("clients repris"));
        }
        if (l->Nb() % 50 == 0)
            r.Avancer(xFormaterEntier(l->Nb()) + QStringLiteral(" clients"));
    }
    l->Fermer();
    s.Classer(gestion, table, QStringLiteral("clients"), true);
    s.Classer(gestion, QStringLiteral("Civilite"), QStringLiteral("civilités des adresses (en clair sur chaque adresse)"), true);
    r.Dire(QStringLiteral("  Clients : %s repris sur %s"),
           {xFormaterEntier(c.Nb.Valeur(QStringLiteral("clients repris"))), xFormaterEntier(c.Nb.Valeur(QStringLiteral("clients lus")))});
}

// Same path as the customers but simpler: one address for both uses, at most one contact, no
// search for a free code. A base without the table ends the step before it is announced.
void ReprendreFournisseurs(TxContexte& c)
{
    TxSource& s = c.Source;
    const QString gestion = s.Gestion();
    const QString table = QStringLiteral("Fournisseur");
    if (!s.ATable(gestion, table))
        return;
    c.Rapport.Etape(QStringLiteral("Fournisseurs"));
    const QMap<QString, QString> constantes = s.ColonnesConstantes(gestion, table);
    std::unique_ptr<TxLecteur> l = s.Lire(gestion, TxRequeteAccess(table), table);
    for (; !l->Fin(); l->Suivant()) {
        const QString ancien = l->S(QStringLiteral("Code"));
        TxFicheTiers t;
        TxExtFournisseur e;
        TxFournisseurs::Nouveau(t, e);
        t.Code = xTronquer(ancien, 20);
        t.Statut = QStringLiteral("ENTREPRISE");
        t.Actif = true;
        // Comes before Remplir for the same reason as with the customers: the call to Pays adds to
        // it.
        QString restantes = ColonnesRestantes(*l, FournisseursUtilisees(), {}, constantes, FournisseursIgnorees());

        TxAdresseTiers& a = PremiereAdresse(t);
        const QString nom = l->S(QStringLiteral("Nom"));
        Remplir(a, nom.isEmpty() ? ancien : nom, Lignes(*l, QStringLiteral("Adresse"), QStringLiteral("Adresse1")),
                l->S(QStringLiteral("CodePostal")), l->S(QStringLiteral("Ville")), Pays(c, *l, QStringLiteral("Pays"), restantes));
        a.FacturationPrincipale = true;
        a.LivraisonPrincipale = true;

        // A web site alone makes no contact.
        if (UnRempli(*l, {"Telephone", "Fax", "Portable", "EMail", "Correspondant"})) {
            const QString correspondant = l->S(QStringLiteral("Correspondant"));
            // Replaces whatever contacts Nouveau may have set; when no column is filled they are
            // left as they are.
            t.Contacts = {Contact(correspondant.isEmpty() ? a.Nom : correspondant, l->S(QStringLiteral("Telephone")),
                                  l->S(QStringLiteral("Fax")), l->S(QStringLiteral("Portable")), l->S(QStringLiteral("EMail")),
                                  l->S(QStringLiteral("AdInternet")))};
        }
        const QString compte = l->S(QStringLiteral("Compte"));
        if (!compte.isEmpty())
            e.CompteComptable = xTronquer(compte, 20);
        // Upper-cased at once, since the keys of c.Modes are in capitals.
        const QString mode = xMajuscules(l->S(QStringLiteral("Reglement")));
        if (!mode.isEmpty() && c.Modes.contains(mode))
            e.ModeReglement = c.Modes.value(mode);
        t.Note = NoteReprise(l->S(QStringLiteral("Memo")), restantes);

        int32_t id = 0;
        if (c.Tenter(QStringLiteral("fournisseur ") + ancien, [&] { id = TxFournisseurs::Enregistrer(t, e); })) {
            // The prefix keeps suppliers apart from customers in the shared map: supplier "dupont"
            // is found under "F|DUPONT", customer "dupont" under "DUPONT".
            c.Clients.insert(QStringLiteral("F|") + xMajuscules(ancien), id);
            c.Nb.Ajouter(QStringLiteral("fournisseurs repris"));
        }
    }
    l->Fermer();
    s.Classer(gestion, table, QStringLiteral("fournisseurs"), true);
    c.Rapport.Dire(QStringLiteral("  Fournisseurs : %s repris"), {xFormaterEntier(c.Nb.Valeur(QStringLiteral("fournisseurs repris")))});
}

} // namespace zov
