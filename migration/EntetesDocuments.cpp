/*
 * Carries the rows of one old document table into PIECES_VENTE, with a PIECES_VENTE_VEHICULES row
 * when a plate is given and a PIECES_VENTE_OR row for a repair order. ReprendreEntetes drives it:
 * for one row it settles kind, number and customer, asks CalculerTotaux for the amounts, fills the
 * insertions by position, then records the document in the state shared through EtatDocuments.
 * That state ties the tables together: numbers taken, next id, documents by key, links to origins,
 * calculations of the lines. The lines' calculations, the links, the customers and the vehicles
 * must therefore be loaded first, and a table of origins must be read before the table that cites
 * it.
 */
#include "migration/EntetesDocuments.h"

#include "core/Connexion.h"
#include "data/reference/Clients.h"
#include "data/vehicles/Vehicules.h"
#include "migration/Cible.h"
#include "migration/TotauxDocuments.h"

namespace zov {

namespace {

const QString Crlf = QStringLiteral("\r\n");
// Written in REPRISE on the headers inserted here, so a document taken over can be told from one
// typed in the target.
const QString Marque = QStringLiteral("VELCOR");

// The widths written: the narrower of the rule's and the dossier's column.
constexpr int LargeurCodeTva = 10;
constexpr int LargeurOriginePurgee = 30;

// Columns kept out of the note because their value is carried over by a rule. A column newly read
// by a rule belongs here too, or its value would also appear in the note.
const QStringList& Utilisees()
{
    static const QStringList l = NomsColonnes({"Montant Peint", "DiversTTC", "Code", "Type", "Date", "Client", "Nom", "Civilite", "Adr", "Adr1", "Cp",
                                               "Ville", "Corres", "CodeReglement", "LibReglement", "PortHT", "FraisFacturationHT", "Acompte",
                                               "RemiseGlobal", "Memo", "Kilometrage", "Immatriculation", "Code Modele", "MontantIngrPeint",
                                               "Descrip Inter"});
    return l;
}

// Columns left out of the note without being reported. PieceTrans and DateCreat stand here
// although ReprendreEntetes reads them, for the accounting mark and the creation date.
const QStringList& SansInteret()
{
    static const QStringList l = NomsColonnes(
        {"PieceTrans", "PieceEdit", "TraiteEdit", "EcheanceCreeDansFinanc", "Version", "DateCreat", "PostePhysiqCreat", "UtilDroitCreat", "IdentDGI",
         "CentralisationWeb", "DateCentralisation", "CompteurImmat", "Monnaie", "NetAPayer", "Escompte", "CalCulTva", "Documents", "QteMOPeinture",
         "HAbatPeint", "HPeintApresAbat", "HSupplementPeint", "HPriseEnCharge", "HTotalPeint", "Part Client", "Part Assurance", "GestionReleve",
         "MontantCarteAutossimo", "NatureTVA", "Mini Peinture", "Maxi Peinture", "Mini PTF", "Maxi PTF", "Base PTF", "Type PTF", "Pourcentage PTF",
         "MontantPieceAPrendrePourPtf", "MontantMainOAPrendrePourPtf"});
    return l;
}

// The size is tested first, so a name that ends at i is refused without reading past its end: "HT"
// with 2 gives false, "HT1" gives true.
bool ChiffreApres(const QString& nom, qsizetype i) { return nom.size() > i && nom[i] >= u'0' && nom[i] <= u'9'; }

// Trimming the joined text drops the line break when one side is empty: an empty first line and
// "Bat. B" give "Bat. B", and two empty lines give an empty text.
QString Joindre(const QString& a, const QString& b) { return (a + Crlf + b).trimmed(); }

} // namespace

bool EstColonneDeTotal(const QString& nom)
{
    const QString m = xMajuscules(nom);
    // The digit matters: HTotalPeint also begins with HT once upper-cased, but an O follows, so it
    // is not taken for a total.
    return (m.startsWith(u"HT") && ChiffreApres(m, 2)) || (m.startsWith(u"TVA") && ChiffreApres(m, 3)) || m.startsWith(u"MONNAIEREF") ||
           m.startsWith(u"TOTAL");
}

// An entry starts with its own line break, as in CRLF "Colonne : valeur", because NoteReprise sets
// the whole text right behind its heading. The keys of constantes must be upper-cased, since they
// are looked up with the upper-cased name.
QString ColonnesRestantesPiece(const TxLecteur& l, const QMap<QString, QString>& constantes)
{
    QString r;
    for (const QString& colonne : l.Colonnes()) {
        const QString m = xMajuscules(colonne);
        if (m.startsWith(u"CODETVA") || m.startsWith(u"TAUXTVA") || DansListe(colonne, Utilisees()) || DansListe(colonne, SansInteret()) ||
            EstColonneDeTotal(colonne) || constantes.contains(m))
            continue;
        const QString texte = l.Lisible(colonne);
        if (!texte.isEmpty())
            r += Crlf + colonne + QStringLiteral(" : ") + texte;
    }
    return r;
}

// The caller tries IdClient first and comes here when that gives 0. The new id is kept in
// c.Clients under the upper-cased code, so later documents citing that code get the same customer,
// with the name and address of the first one.
int32_t ClientDisparu(TxContexte& c, const QString& codeAncien, const QString& nom, const QString& adr, const QString& adr1, const QString& cp,
                      const QString& ville)
{
    QString code = codeAncien.trimmed();
    // Documents with a blank code share the single customer INCONNU.
    if (code.isEmpty())
        code = QStringLiteral("INCONNU");
    const QString cle = xMajuscules(code);
    if (auto it = c.Clients.constFind(cle); it != c.Clients.constEnd())
        return *it;
    TxFicheClient f = TxClients::Nouveau();
    f.Code = xTronquer(code, 20);
    f.Statut = QStringLiteral("PARTICULIER");
    f.Nature = QStringLiteral("CLIENT");
    f.Actif = false;
    // The record needs a price type and a sales category that the old document does not give: the
    // first active type in display order, and the first category of the zone France belongs to.
    f.TypeTarif = xScalaireTexte(QStringLiteral("SELECT FIRST 1 CODE FROM TYPES_TARIF WHERE ACTIF ORDER BY ORDRE, CODE"));
    f.CategorieVente = xScalaireTexte(
        QStringLiteral("SELECT FIRST 1 CV.CODE FROM CATEGORIES_VENTE CV JOIN PAYS P ON P.ZONE = CV.ZONE WHERE P.CODE = 'FR' ORDER BY CV.CODE"));
    f.Note = QStringLiteral("Client absent de l'ancien logiciel (supprimé) : recréé à la reprise depuis ses documents, avec le nom et l'adresse du "
                            "premier qui le cite.");
    TxAdresseTiers& a = PremiereAdresse(f);
    const QString n = nom.trimmed();
    // A document without a name still gives a readable customer: code 123 becomes "Client 123".
    a.Nom = xTronquer(n.isEmpty() ? QStringLiteral("Client ") + code : n, 120);
    a.Adresse = Joindre(adr, adr1);
    a.CodePostal = xTronquer(cp, 10);
    a.Ville = xTronquer(ville, 60);
    // Set again although PremiereAdresse sets both on an address it creates: it hands back an
    // existing address with its flags unchanged.
    a.FacturationPrincipale = true;
    a.LivraisonPrincipale = true;
    int32_t id = 0;
    // On failure nothing enters c.Clients, so the next document with this code tries again. The 0
    // returned makes ReprendreEntetes block the document.
    if (!c.Tenter(QStringLiteral("client disparu ") + code, [&] { id = TxClients::Enregistrer(f); }))
        return 0;
    c.Clients.insert(cle, id);
    c.Nb.Ajouter(QStringLiteral("clients disparus recrees"));
    c.Rapport.Noter(QStringLiteral("  client %s : absent de l'ancien logiciel, recréé depuis ses documents (inactif)"), {code});
    return id;
}

// Three lists go in step by position: the columns, the types and the indexes used in
// ReprendreEntetes. Index 4 is DATE_PIECE, typed tpDate, and index 32 is ID_PIECE_ORIGINE, typed
// tpGrandEntier. A column added in the middle shifts all the indexes after it, so add it at the
// end or renumber the calls.
std::unique_ptr<TxIns> InsertionEntetes()
{
    const QString colonnes = QStringLiteral(
        "ID_PIECE, TYPE_PIECE, NUMERO, INDICE, DATE_PIECE, ID_TIERS, ETAT, FACT_CIVILITE, FACT_NOM, FACT_ADRESSE, FACT_CODE_POSTAL, FACT_VILLE, "
        "MODE_REGLEMENT, DEVISE, ID_DEPOT, REMISE_PIED, PORT_HT, FRAIS_HT, ACOMPTE, TOTAL_BRUT_HT, TOTAL_HT_LIGNES, TOTAL_HT_NET, TOTAL_TVA, "
        "TOTAL_TTC, NET_A_PAYER, NOTE, CREE_LE, MODIFIE_LE, VALIDE_LE, VALIDEE_LE, SUIVI, NATURE_AVOIR, ID_PIECE_ORIGINE, REFERENCE_CLIENT, "
        "REPRISE, LIBRE2_LIBELLE, LIBRE2_MONTANT, LIBRE2_CODE_TVA, OBJET, ORIGINE_PURGEE, PORT_CODE_TVA, FRAIS_CODE_TVA, TOTAL_REMISE_PIED, "
        "LIBRE1_LIBELLE, LIBRE1_MONTANT, LIBRE1_CODE_TVA");
    QVector<TxTypeParam> t = {tpGrandEntier, tpTexte,   tpTexte,   tpEntier,  tpDate,    tpEntier,    tpTexte,   tpTexte,     tpTexte,
                              tpTexte,       tpTexte,   tpTexte,   tpTexte,   tpTexte,   tpEntier,    tpReel,    tpMontant,   tpMontant,
                              tpMontant,     tpMontant, tpMontant, tpMontant, tpMontant, tpMontant,   tpMontant, tpMemo,      tpDateHeure,
                              tpDateHeure,   tpDateHeure, tpDateHeure, tpTexte, tpTexte, tpGrandEntier, tpTexte, tpTexte,     tpTexte,
                              tpMontant,     tpTexte,   tpTexte,   tpTexte,   tpTexte,   tpTexte,     tpMontant, tpTexte,     tpMontant,
                              tpTexte};
    QStringList p;
    for (int i = 0; i < t.size(); ++i)
        p << QStringLiteral(":p%1").arg(i);
    return std::make_unique<TxIns>(QStringLiteral("INSERT INTO PIECES_VENTE (") + colonnes + QStringLiteral(") VALUES (") +
                                       p.join(QStringLiteral(", ")) + u')',
                                   t);
}

// Avant makes a full lot of vehicles post the waiting headers first, so a vehicle row does not
// reach the target before the document it names. The address of entetes is kept: it must outlive
// the insertion returned.
std::unique_ptr<TxIns> InsertionVehicules(TxIns& entetes)
{
    auto i = std::make_unique<TxIns>(QStringLiteral("INSERT INTO PIECES_VENTE_VEHICULES (ID_PIECE, ORDRE, ID_VEHICULE, IMMATRICULATION, MARQUE, "
                                                    "MODELE, VIN, KILOMETRAGE) VALUES (:p0, :p1, :p2, :p3, :p4, :p5, :p6, :p7)"),
                                     QVector<TxTypeParam>{tpGrandEntier, tpEntier, tpEntier, tpTexte, tpTexte, tpTexte, tpTexte, tpEntier});
    i->Avant = &entetes;
    return i;
}

// Tied to the headers in the same way as the vehicles, with the same demand on the lifetime of
// entetes.
std::unique_ptr<TxIns> InsertionAteliers(TxIns& entetes)
{
    auto i = std::make_unique<TxIns>(QStringLiteral("INSERT INTO PIECES_VENTE_OR (ID_PIECE, ETAT_ATELIER, ENTREE_LE) VALUES (:p0, :p1, :p2)"),
                                     QVector<TxTypeParam>{tpGrandEntier, tpTexte, tpDateHeure});
    i->Avant = &entetes;
    return i;
}

// A rejected row leaves the loop before an id is taken; past that point the row is written whole.
// Rows skipped for an unknown kind, a double or a customer that cannot be made are reported as
// blocking, a missing number only as a warning.
void ReprendreEntetes(TxContexte& c, const TxPaireDocuments& paire, TxIns& ins, TxIns& insVehicules, TxIns& insAteliers)
{
    TxSource& s = c.Source;
    TxRapport& r = c.Rapport;
    const QString gestion = s.Gestion();
    const QString& table = paire.Entetes;
    if (!s.ATable(gestion, table))
        return;
    TxEtatDocuments& e = EtatDocuments(c);
    r.Avancer(table, true);
    const QMap<QString, QString> constantes = s.ColonnesConstantes(gestion, table);
    // A key the table lacks reads as empty on every row: it sorts nothing.
    QStringList cles;
    for (const QString& k : {QStringLiteral("Date"), QStringLiteral("Code")})
        if (s.AColonne(gestion, table, k))
            cles << k;
    // Ids are handed out in reading order, so this sort makes them follow date, then number.
    std::unique_ptr<TxLecteur> l = s.Lire(gestion, TxRequeteAccess(table).Trier(cles), table);
    const TxColonnesTotaux colonnes(*l);
    const bool aDateCreation = l->A(QStringLiteral("DateCreat"));
    // First day of the month of the takeover: for a takeover on the 15th, the 1st of that month.
    // It bounds the forced accounting mark below.
    const DateHeure debutMois = DateHeure::Depuis(c.DateReprise.VersDate().year(), c.DateReprise.VersDate().month(), 1);
    // Titles already checked in the target during this table, so that CodeCivilite does not query
    // for the same one again.
    QSet<QString> civilites;
    // Declared outside the loop because calcul may refer to it.
    const TxCalcul sansLigne;
    for (; !l->Fin(); l->Suivant()) {
        const QString numero = l->S(QStringLiteral("Code")).trimmed();
        const QString lu = xMajuscules(l->S(QStringLiteral("Type")));
        QString lettre = lu;
        // The empty test is needed because a string contains the empty string. With letters "AB",
        // an unexpected "X" is read as "A" and reported; an empty type becomes "A" in silence.
        if (lettre.isEmpty() || !paire.Lettres.contains(lettre)) {
            lettre = paire.Lettres.left(1);
            if (!lu.isEmpty()) {
                c.Nb.Ajouter(QStringLiteral("lettres inattendues"));
                r.Noter(QStringLiteral("  %s %s : type « %s » inattendu dans cette table, lu comme « %s »"), {table, numero, lu, lettre});
            }
        }
        const QString cle = ClePiece(lettre, numero);
        const QString type = TypePieceDeLettre(lettre);
        if (type.isEmpty()) {
            r.Bloquer(xFormat(QStringLiteral("%s : type de document « %s » inconnu (document %s)"), {table, lettre, numero}));
            continue;
        }
        // Counted before the rejections below, while "repris" is counted at the end of the loop:
        // the gap between them is the number of rows dropped for want of a number, as doubles or
        // for want of a customer.
        c.Nb.Ajouter(type + QStringLiteral(" lus"));
        if (numero.isEmpty()) {
            c.Nb.Ajouter(QStringLiteral("en-tetes sans numero"));
            r.Avertir(xFormat(QStringLiteral("%s : un en-tête sans numéro (date %s, client %s, TTC %s), non repris"),
                              {table, l->D(QStringLiteral("Date")).VersDate().toString(QStringLiteral("dd/MM/yyyy")), l->S(QStringLiteral("Client")),
                               xFormaterMontant(l->C(QStringLiteral("TotalTTC")))}));
            continue;
        }
        if (e.Pieces.contains(cle)) {
            r.Bloquer(xFormat(QStringLiteral("%s : le document %s est en double"), {table, numero}));
            continue;
        }

        // A counter document whose number the workshop already gave.
        QString ecrit = numero;
        if (e.NumerosPris.contains(type + u'|' + xMajuscules(numero))) {
            ecrit = QStringLiteral("C-") + numero;
            c.Nb.Ajouter(QStringLiteral("numeros prefixes"));
            r.Avertir(xFormat(QStringLiteral("%s %s : numéro déjà pris par un document de l'atelier, repris sous %s"), {table, numero, ecrit}));
        }
        e.NumerosPris.insert(type + u'|' + xMajuscules(ecrit));

        int32_t idTiers = 0;
        // A CESINT document has no customer: idTiers stays 0 and is written as null.
        if (type != u"CESINT") {
            const QString client = l->S(QStringLiteral("Client"));
            idTiers = c.IdClient(client);
            if (idTiers == 0)
                idTiers = ClientDisparu(c, client, l->S(QStringLiteral("Nom")), l->S(QStringLiteral("Adr")), l->S(QStringLiteral("Adr1")),
                                        l->S(QStringLiteral("Cp")), l->S(QStringLiteral("Ville")));
            if (idTiers == 0) {
                ++e.NbClientsIntrouvables;
                r.Bloquer(xFormat(QStringLiteral("%s %s : client %s inconnu, et il n'a pas pu être recréé"), {table, numero, client}));
                continue;
            }
        }

        // Taken once the rejections are over, so a skipped row uses up no id.
        const int64_t id = e.ProchainIdPiece++;
        DateHeure date = l->D(QStringLiteral("Date")).SansHeure();
        if (date.Jours() <= 0) {
            date = DateHeure::Depuis(2000, 1, 1);
            r.Avertir(xFormat(QStringLiteral("%s %s : sans date, date au 01/01/2000"), {table, numero}));
        }
        // The explicit reference type avoids copying the calculation. The key is the line table
        // and the old number, not the prefixed one; a document without lines gets the empty
        // calculation.
        const TxCalcul& calcul = [&]() -> const TxCalcul& {
            auto it = e.CalculsLignes.constFind(paire.Lignes + u'|' + xMajuscules(numero));
            return it == e.CalculsLignes.constEnd() ? sansLigne : *it;
        }();
        const TxTotauxPiece t = CalculerTotaux(c, *l, colonnes, type, ecrit, date, id, calcul);

        // An unknown or empty code gives an empty mode, which is written as null.
        const QString mode = c.Modes.value(xMajuscules(l->S(QStringLiteral("CodeReglement"))));
        bool compta = false;
        // Accounting applies to invoices and credit notes only. One not transferred but dated
        // before the month of the takeover is marked as transferred: with a takeover on the 15th,
        // the last day of the previous month is forced, the 1st is not.
        if (EstFactureOuAvoir(type)) {
            compta = l->B(QStringLiteral("PieceTrans"));
            if (!compta && date < debutMois) {
                compta = true;
                c.Nb.Ajouter(QStringLiteral("transferts forces"));
                r.Noter(QStringLiteral("  %s %s du %s : non transféré dans l'ancien logiciel, avant le %s, noté transféré"),
                        {type, numero, date.VersDate().toString(QStringLiteral("dd/MM/yyyy")),
                         debutMois.VersDate().toString(QStringLiteral("dd/MM/yyyy"))});
            }
        }
        // Decides three states below: TRANSFORME or VALIDE for the document, ACCEPTE or ATTENTE
        // for a quote, TERMINE or NON_DEBUTE for the workshop.
        const bool transforme = e.Transformes.contains(cle);
        int64_t idOrigine = 0;
        QString originePurgee;
        if (auto o = e.OrigineDe.constFind(cle); o != e.OrigineDe.constEnd()) {
            // The origin is linked by id if it has already been taken over. Otherwise its number
            // alone is kept, the part after the bar: "B|45" gives "45".
            if (auto p = e.Pieces.constFind(*o); p != e.Pieces.constEnd()) {
                idOrigine = p->Id;
                c.Nb.Ajouter(QStringLiteral("documents relies a leur origine"));
            } else {
                originePurgee = o->mid(o->indexOf(u'|') + 1);
                c.Nb.Ajouter(QStringLiteral("origines disparues"));
                r.Noter(QStringLiteral("  %s %s : son origine %s n'existe plus dans l'ancien logiciel, son numéro est gardé"), {table, numero, *o});
            }
        }

        QString nom = l->S(QStringLiteral("Nom"));
        QString civilite;
        const QString ancienne = l->S(QStringLiteral("Civilite"));
        // A title that has no code is not lost, it goes in front of the name: "Famille" and "X"
        // give "Famille X", with an empty title.
        if (!CodeCivilite(c, ancienne, civilite, &civilites)) {
            nom = (ancienne.trimmed() + u' ' + nom).trimmed();
            civilite.clear();
        }
        const QString note = NoteReprise(l->T(QStringLiteral("Memo")), ColonnesRestantesPiece(*l, constantes)).trimmed();
        DateHeure creation = aDateCreation ? l->D(QStringLiteral("DateCreat")) : DateHeure();
        // Covers both a table without DateCreat and a row where it is empty.
        if (creation.Jours() <= 0)
            creation = date;
        const QString codeZero = c.CodeTva(0);
        // On a document without VAT the code of rate 0 is used whatever the rate: a rate of 20
        // with SansTva still gives the code of 0.
        const auto codeDe = [&](double taux) { return xTronquer(c.CodeTva(t.SansTva ? 0 : taux), LargeurCodeTva); };

        ins.Entier(0, id);
        ins.Chaine(1, type, 6);
        ins.Chaine(2, ecrit, 20);
        ins.Entier(3, 1);
        ins.DateH(4, date);
        ins.Entier(5, idTiers, true);
        ins.Chaine(6, transforme ? QStringLiteral("TRANSFORME") : QStringLiteral("VALIDE"), 10);
        ins.Chaine(7, civilite, 20);
        ins.Chaine(8, nom, 120);
        ins.Chaine(9, Joindre(l->S(QStringLiteral("Adr")), l->S(QStringLiteral("Adr1"))), 250);
        ins.Chaine(10, l->S(QStringLiteral("Cp")), 10);
        ins.Chaine(11, l->S(QStringLiteral("Ville")), 60);
        ins.Chaine(12, mode, 20);
        ins.Chaine(13, QStringLiteral("EUR"), 3);
        ins.Entier(14, c.IdDepot, true);
        ins.Reel(15, 0);
        ins.Montant(16, t.Port);
        ins.Montant(17, t.Frais);
        ins.Montant(18, t.Acompte);
        // Gross total and total of the lines get the same amount, in keeping with the foot
        // discount written as zero at 15 and 42.
        ins.Montant(19, t.HtLignes);
        ins.Montant(20, t.HtLignes);
        ins.Montant(21, t.HtNet);
        ins.Montant(22, t.Tva);
        ins.Montant(23, t.Ttc);
        ins.Montant(24, t.Net);
        ins.Memo(25, note);
        ins.DateH(26, creation);
        ins.DateH(27, creation);
        ins.DateH(28, date);
        // The accounting mark is stored as a date: the document's own when transferred, null
        // otherwise, since DateH turns an empty date into null.
        ins.DateH(29, compta ? date : DateHeure());
        ins.Chaine(30, type == u"DEVCLI" ? (transforme ? QStringLiteral("ACCEPTE") : QStringLiteral("ATTENTE")) : QString(), 20);
        ins.Chaine(31, type == u"AVOCLI" ? QStringLiteral("FINANCIER") : QString(), 12);
        ins.Entier(32, idOrigine, true);
        ins.Chaine(33, l->S(QStringLiteral("Corres")), 50);
        ins.Chaine(34, Marque, 20);
        // Foot amounts go to the free lines: paint to LIBRE2, the miscellaneous amount to LIBRE1.
        // Without an amount, label and VAT code are null but the amount is a written zero.
        if (t.Peinture.EstNul()) {
            ins.Rien(35);
            ins.Montant(36, Monnaie());
            ins.Rien(37);
        } else {
            ins.Chaine(35, QStringLiteral("Ingrédients peinture"), 60);
            ins.Montant(36, t.Peinture);
            ins.Chaine(37, codeDe(t.TauxPeinture), LargeurCodeTva);
            c.Nb.Ajouter(QStringLiteral("ingredients peinture du pied"));
        }
        ins.Chaine(38, xTexteMultiligne(l->S(QStringLiteral("Descrip Inter"))), 120);
        ins.Chaine(39, originePurgee, LargeurOriginePurgee);
        if (t.Port.EstNul())
            ins.Rien(40);
        else
            ins.Chaine(40, codeDe(t.TauxPort), LargeurCodeTva);
        if (t.Frais.EstNul())
            ins.Rien(41);
        else
            ins.Chaine(41, codeDe(t.TauxFrais), LargeurCodeTva);
        ins.Montant(42, Monnaie());
        if (t.Divers.EstNul()) {
            ins.Rien(43);
            ins.Montant(44, Monnaie());
            ins.Rien(45);
        } else {
            // The sign chooses the label: -5 is a "Remise", +5 a "Divers". The amount already
            // includes tax, hence the code of rate 0.
            ins.Chaine(43, t.Divers < Monnaie() ? QStringLiteral("Remise") : QStringLiteral("Divers"), 60);
            ins.Montant(44, t.Divers);
            ins.Chaine(45, codeZero, LargeurCodeTva);
            c.Nb.Ajouter(QStringLiteral("divers TTC du pied"));
        }
        // Must come before the workshop and vehicle rows: if one of them fills its lot, it posts
        // the headers, and a header not yet closed would not be among them.
        ins.Suivante();

        if (type == u"ORCLI") {
            insAteliers.Entier(0, id);
            insAteliers.Chaine(1, transforme ? QStringLiteral("TERMINE") : QStringLiteral("NON_DEBUTE"), 12);
            insAteliers.DateH(2, date);
            insAteliers.Suivante();
        }

        const QString immat = l->S(QStringLiteral("Immatriculation"));
        const QString cleImmat = xCleAlphanum(immat);
        // Without a letter or digit in the plate there is no vehicle row, even if the document
        // gives a mileage or a model.
        if (cleImmat.isEmpty())
            c.Nb.Ajouter(QStringLiteral("documents sans immatriculation"));
        else {
            insVehicules.Entier(0, id);
            insVehicules.Entier(1, 1);
            // For a known vehicle, plate, make, model and VIN come from its record rather than
            // from the document. Otherwise the row has no vehicle id or VIN, and an unknown model
            // code leaves make and model null.
            if (auto v = c.Vehicules.constFind(cleImmat); v != c.Vehicules.constEnd()) {
                insVehicules.Entier(2, v->Id, true);
                insVehicules.Chaine(3, v->Immat, 15);
                insVehicules.Chaine(4, v->Marque, 60);
                insVehicules.Chaine(5, v->Modele, 60);
                insVehicules.Chaine(6, v->Vin, 20);
                c.Nb.Ajouter(QStringLiteral("documents avec leur vehicule"));
            } else {
                const TxModeleRepris m = c.Modeles.value(xMajuscules(l->S(QStringLiteral("Code Modele"))));
                insVehicules.Rien(2);
                insVehicules.Chaine(3, FormaterImmatriculation(immat), 15);
                insVehicules.Chaine(4, m.Marque, 60);
                insVehicules.Chaine(5, m.Modele, 60);
                insVehicules.Rien(6);
                c.Nb.Ajouter(QStringLiteral("documents avec un vehicule de passage"));
            }
            const int32_t km = l->E(QStringLiteral("Kilometrage"));
            // A mileage of 0 or less is written as null.
            if (km >= 1)
                insVehicules.Entier(7, km);
            else
                insVehicules.Rien(7);
            insVehicules.Suivante();
        }

        TxPiece p;
        p.Id = id;
        p.TypeZov = type;
        p.IdTiers = idTiers;
        p.DatePiece = date;
        p.Net = t.Net;
        p.Ht = t.HtLignes;
        p.Avoir = type == u"AVOCLI";
        p.ModeReglement = mode;
        p.Compta = compta;
        p.CleImmat = cleImmat;
        p.SansTva = t.SansTva;
        // Filed under the old letter and number, which is how later documents look for their
        // origin and how doubles are found. It comes last, so a rejected document is never taken
        // for an origin.
        e.Pieces.insert(cle, p);
        c.Nb.Ajouter(type + QStringLiteral(" repris"));
        e.HtAncienParType[type] += t.HtAncien;
        if (l->Nb() % 500 == 0)
            r.Avancer(xFormat(QStringLiteral("%s : %s"), {table, xFormaterEntier(l->Nb())}));
    }
    l->Fermer();
    // Sends the last, incomplete lots; without these calls the rows since the last full lot would
    // not be written.
    ins.Poser();
    insVehicules.Poser();
    insAteliers.Poser();
    s.Classer(gestion, table, QStringLiteral("documents de vente"), true);
}

} // namespace zov
