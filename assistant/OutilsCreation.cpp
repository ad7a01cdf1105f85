/*
 * Describes five more tools to the model and carries out its calls: four proposals (document,
 * e-mail, customer, transfer) and a company search. OutilProposer checks a proposal and fills one
 * TxPropositionPiece, which takes a single accepted proposal; OutilChercherEntreprise queries the
 * directory and may be called repeatedly. A refusal sets erreur and returns a text telling the
 * model what to do next. Each tool name appears in the definitions, in EstOutilCreation and in the
 * handlers, and each member name in the definitions and the reading code, so they must be changed
 * together.
 */
#include "assistant/OutilsCreation.h"

#include "assistant/OutilsConsultation.h"
#include "core/Format.h"
#include "core/JsonOrdonne.h"

#include <QJsonArray>
#include <QJsonValue>

#include <cmath>

namespace zov {

namespace {

// These constants are built during static initialisation, whose order between source files is not
// fixed, so the definitions must not be requested from another file's static initialiser.
const QString Type = QStringLiteral("type");
const QString Description = QStringLiteral("description");

// Trims white space and control characters below 32 at both ends and leaves the inside alone, so
// line breaks within an e-mail body survive.
QString Rogner(const QString& s)
{
    qsizetype d = 0, f = s.size();
    while (d < f && (s[d].isSpace() || s[d].unicode() < 32))
        ++d;
    while (f > d && (s[f - 1].isSpace() || s[f - 1].unicode() < 32))
        --f;
    return s.mid(d, f - d);
}

// The usual way to read a text member here: missing, null or not a string gives an empty text, and
// a value made of blanks counts as empty too.
QString Texte(const QJsonObject& e, const char* nom) { return Rogner(TexteEntree(e, QString::fromLatin1(nom))); }

// For numbers that people write in groups: "FR 12 345" becomes "FR12345". Dots and dashes stay.
// The final Rogner removes control characters at the ends that isSpace does not count as white
// space.
QString SansBlancs(const QString& s)
{
    QString r;
    for (const QChar c : s)
        if (!c.isSpace())
            r += c;
    return Rogner(r);
}

// A number member as an id: 0 when missing, not a number or out of range.
qint64 Id(const QJsonObject& e, const char* nom)
{
    const double n = NombreEntree(e, QString::fromLatin1(nom));
    // The test precedes the cast because converting an out-of-range double is undefined. Negative
    // values pass through, so callers must deal with them.
    return std::isfinite(n) && std::fabs(n) < 9e15 ? qint64(n) : 0;
}

// Gives 0 for anything that is not a positive int: 2147483648 yields 0 instead of wrapping to a
// negative id. Callers read 0 as no record.
int Id32(const QJsonObject& e, const char* nom)
{
    const qint64 v = Id(e, nom);
    return v > 0 && v <= 0x7fffffff ? int(v) : 0;
}

// Refuses nothing: absent members stay empty, and the callers decide whether an empty
// RaisonSociale is acceptable. It serves both the nested nouveau_client object and the input of
// proposer_client, whose members have the same names.
TxNouveauClientProposition LireClient(const QJsonObject& e)
{
    TxNouveauClientProposition c;
    c.RaisonSociale = Texte(e, "raison_sociale");
    c.Siret = SansBlancs(TexteEntree(e, QStringLiteral("siret")));
    c.NatureJuridique = Texte(e, "nature_juridique");
    c.Adresse = Texte(e, "adresse");
    c.CodePostal = Texte(e, "code_postal");
    c.Ville = Texte(e, "ville");
    // Upper-cased so that "fr" and "FR" give the same country code.
    c.Pays = Texte(e, "pays").toUpper();
    c.Tva = SansBlancs(TexteEntree(e, QStringLiteral("tva")));
    c.Ape = Texte(e, "ape");
    c.Dirigeant = Texte(e, "dirigeant");
    c.Qualite = Texte(e, "qualite");
    c.Email = Texte(e, "email");
    c.Telephone = Texte(e, "telephone");
    return c;
}

// Writes one complete property into the properties object the caller has open. An empty
// description is left out instead of being sent as an empty text.
void Propriete(TxJsonOrdonne& j, const QString& nom, const char* type, const QString& description = {})
{
    j.Objet(nom).Texte(Type, QString::fromLatin1(type));
    if (!description.isEmpty())
        j.Texte(Description, description);
    j.FinObjet();
}

// The thirteen members of a customer to create; the legal category's
// description differs between the two tools.
QStringList ProprietesClient(TxJsonOrdonne& j, const QString& nature)
{
    // The order of this table is the order in the schema and in the list returned. LireClient
    // looks the same names up by literal, so a name changed here must change there too.
    const std::pair<const char*, QString> p[] = {
        {"raison_sociale", {}},
        {"siret", QStringLiteral("14 chiffres ; vide sinon.")},
        {"nature_juridique", nature},
        {"adresse", {}},
        {"code_postal", {}},
        {"ville", {}},
        {"pays", QStringLiteral("ISO à deux lettres ; vide : le pays du dossier.")},
        {"tva", {}},
        {"ape", {}},
        {"dirigeant", QStringLiteral("Prénom NOM du dirigeant, pour le contact ; vide sinon.")},
        {"qualite", {}},
        {"email", {}},
        {"telephone", {}},
    };
    QStringList noms;
    for (const auto& [nom, description] : p) {
        Propriete(j, QString::fromLatin1(nom), "string", description);
        noms << QString::fromLatin1(nom);
    }
    // The names go back to the caller because required can only be written once properties is
    // closed.
    return noms;
}

// Opens three nested objects (tool, input_schema, properties) and returns with all of them open.
// Properties are added next, and FinOutil must close the set before another tool begins.
void DebutOutil(TxJsonOrdonne& j, const char* nom, const QString& description)
{
    j.Objet()
        .Texte(QStringLiteral("name"), QString::fromLatin1(nom))
        .Texte(Description, description)
        .Booleen(QStringLiteral("strict"), true)
        .Objet(QStringLiteral("input_schema"))
        .Texte(Type, QStringLiteral("object"))
        .Objet(QStringLiteral("properties"));
}

// The first FinObjet closes properties, so that required and additionalProperties land in
// input_schema; the next two close input_schema and the tool. As requis names each property, the
// model has to send them all, and the descriptions give the value that means none: an empty text
// or 0.
void FinOutil(TxJsonOrdonne& j, const QStringList& requis)
{
    j.FinObjet()
        .Textes(QStringLiteral("required"), requis)
        .Booleen(QStringLiteral("additionalProperties"), false)
        .FinObjet()
        .FinObjet();
}

const QString DejaRecue = QStringLiteral("La proposition est déjà reçue : réponds maintenant à l'utilisateur.");

} // namespace

QString DefinitionsOutilsCreation()
{
    TxJsonOrdonne j;
    j.Tableau();
    DebutOutil(j, "proposer_piece",
               QStringLiteral("Livre le document préparé (devis, ordre de réparation, commande client, ou commande "
                              "fournisseur) : le logiciel l'ouvre pré-rempli, l'utilisateur le vérifie et l'enregistre. À "
                              "appeler UNE SEULE FOIS, après avoir trouvé le client (ID_CLIENT de IA_CLIENTS) - ou, pour "
                              "une commande fournisseur, le fournisseur (ID_FOURNISSEUR de IA_FOURNISSEURS, donné dans "
                              "id_client) - et les articles (ID_ARTICLE de IA_ARTICLES). Un article introuvable devient une "
                              "ligne de texte (id_article 0). Les prix viennent du logiciel (prix_unitaire_ht 0) sauf si "
                              "l'utilisateur en a donné."));
    // A property that is itself called "type", holding its own "type" key. OutilProposer copies
    // the chosen value into Genre.
    j.Objet(QStringLiteral("type"))
        .Texte(Type, QStringLiteral("string"))
        .Textes(QStringLiteral("enum"), {QStringLiteral("DEVIS"), QStringLiteral("ORDRE_REPARATION"), QStringLiteral("COMMANDE"),
                                         QStringLiteral("COMMANDE_FOURNISSEUR")})
        .FinObjet();
    Propriete(j, QStringLiteral("id_client"), "integer", QStringLiteral("ID_CLIENT du client, obligatoire."));
    Propriete(j, QStringLiteral("immatriculation"), "string",
              QStringLiteral("L'IMMATRICULATION du véhicule du document, lue dans IA_VEHICULES ; vide sans véhicule, ou "
                             "pour une commande fournisseur."));
    Propriete(j, QStringLiteral("objet"), "string", QStringLiteral("L'objet du document, court ; vide sinon."));
    // Three levels stay open here: lignes, its items schema and the properties of one line.
    j.Objet(QStringLiteral("lignes"))
        .Texte(Type, QStringLiteral("array"))
        .Objet(QStringLiteral("items"))
        .Texte(Type, QStringLiteral("object"))
        .Objet(QStringLiteral("properties"));
    Propriete(j, QStringLiteral("id_article"), "integer", QStringLiteral("ID_ARTICLE, ou 0 pour une ligne de texte."));
    Propriete(j, QStringLiteral("designation"), "string",
              QStringLiteral("Le texte de la ligne quand il diffère de l'article, ou le texte libre ; vide pour garder "
                             "celui de l'article."));
    Propriete(j, QStringLiteral("quantite"), "number");
    Propriete(j, QStringLiteral("prix_unitaire_ht"), "number", QStringLiteral("0 : le prix du logiciel."));
    Propriete(j, QStringLiteral("remise"), "number", QStringLiteral("En pour cent ; 0 sans."));
    // Closes the line's properties, then items, then lignes. The next property therefore belongs
    // to the document again.
    j.FinObjet()
        .Textes(QStringLiteral("required"), {QStringLiteral("id_article"), QStringLiteral("designation"),
                                             QStringLiteral("quantite"), QStringLiteral("prix_unitaire_ht"),
                                             QStringLiteral("remise")})
        .Booleen(QStringLiteral("additionalProperties"), false)
        .FinObjet()
        .FinObjet();
    Propriete(j, QStringLiteral("note"), "string",
              QStringLiteral("Ce que l'utilisateur doit vérifier, une phrase ; vide sinon."));
    // Listed as required like the rest, so it is also sent for an existing customer; an empty
    // raison_sociale is then the sign that nothing is to be created.
    j.Objet(QStringLiteral("nouveau_client"))
        .Texte(Type, QStringLiteral("object"))
        .Texte(Description,
               QStringLiteral("Le client à créer quand id_client vaut 0 : d'après l'annuaire (chercher_entreprise) ou les "
                              "coordonnées données par l'utilisateur ; raison_sociale vide quand le client existe déjà."))
        .Objet(QStringLiteral("properties"));
    // Runs while the properties of nouveau_client are open; the names are kept for the required
    // list written after they close.
    const QStringList client =
        ProprietesClient(j, QStringLiteral("Le code INSEE rendu par l'annuaire (5710 pour une SAS) ; vide sinon."));
    j.FinObjet().Textes(QStringLiteral("required"), client).Booleen(QStringLiteral("additionalProperties"), false).FinObjet();
    FinOutil(j, {QStringLiteral("type"), QStringLiteral("id_client"), QStringLiteral("immatriculation"),
                 QStringLiteral("objet"), QStringLiteral("lignes"), QStringLiteral("note"),
                 QStringLiteral("nouveau_client")});

    DebutOutil(j, "proposer_courriel",
               QStringLiteral("Livre le courriel rédigé : le logiciel ouvre sa boîte d'envoi pré-remplie, l'utilisateur "
                              "corrige et envoie. À appeler UNE SEULE FOIS, après avoir trouvé le client, son adresse et lu "
                              "ce que le courriel doit dire."));
    Propriete(j, QStringLiteral("id_client"), "integer",
              QStringLiteral("ID_CLIENT du client ; 0 si le courriel n'en vise aucun."));
    Propriete(j, QStringLiteral("destinataire"), "string", QStringLiteral("L'adresse e-mail ; vide si tu ne la trouves pas."));
    Propriete(j, QStringLiteral("objet"), "string");
    Propriete(j, QStringLiteral("texte"), "string", QStringLiteral("Le corps du courriel, en texte, avec ses sauts de ligne."));
    // 0 means no attachment, and OutilProposer brings a negative id back to 0.
    Propriete(j, QStringLiteral("id_piece"), "integer",
              QStringLiteral("ID_PIECE du document de vente à joindre en PDF (devis, commande, facture…) ; 0 sans pièce "
                             "jointe."));
    FinOutil(j, {QStringLiteral("id_client"), QStringLiteral("destinataire"), QStringLiteral("objet"),
                 QStringLiteral("texte"), QStringLiteral("id_piece")});

    DebutOutil(j, "proposer_client",
               QStringLiteral("Livre la fiche client à créer (sans document) : le logiciel la crée après confirmation de "
                              "l'utilisateur et l'ouvre. À appeler UNE SEULE FOIS, après avoir vérifié que le client n'est "
                              "pas déjà dans le dossier et cherché l'entreprise dans l'annuaire (chercher_entreprise) quand "
                              "c'est possible."));
    // The argument is evaluated before FinOutil runs, so the customer's properties are written
    // while the properties object is still open.
    FinOutil(j, ProprietesClient(j, QStringLiteral("Le code INSEE rendu par l'annuaire ; vide sinon.")));

    DebutOutil(j, "proposer_transfert",
               QStringLiteral("Propose de transférer EN ENTIER des documents de vente existants vers le document suivant : "
                              "un devis en facture ; une ou plusieurs commandes en UNE facture ; plusieurs bons de livraison "
                              "en UNE facture ; des commandes en bons de livraison (un par commande, ou un seul). Le "
                              "logiciel analyse sans rien écrire, répond ce qui serait créé, puis demande la confirmation de "
                              "l'utilisateur : rien n'est transféré sans elle. Si l'analyse refuse, elle dit pourquoi et ce "
                              "qui serait possible : tu peux alors rappeler l'outil avec ce plan."));
    // These two values are translated to FACCLI and BLCLI when the call is read; a new target
    // needs its own branch in OutilProposer.
    j.Objet(QStringLiteral("cible"))
        .Texte(Type, QStringLiteral("string"))
        .Textes(QStringLiteral("enum"), {QStringLiteral("FACTURE"), QStringLiteral("BON_DE_LIVRAISON")})
        .Texte(Description, QStringLiteral("Le document à créer."))
        .FinObjet();
    // The items are plain integers, so this schema has no properties level, unlike the lines of
    // proposer_piece.
    j.Objet(QStringLiteral("ids_pieces"))
        .Texte(Type, QStringLiteral("array"))
        .Objet(QStringLiteral("items"))
        .Texte(Type, QStringLiteral("integer"))
        .FinObjet()
        .Texte(Description,
               QStringLiteral("Les ID_PIECE (IA_PIECES_VENTE) des documents à transférer, tous du même type."))
        .FinObjet();
    j.Objet(QStringLiteral("groupement"))
        .Texte(Type, QStringLiteral("string"))
        .Textes(QStringLiteral("enum"),
                {QStringLiteral("UNE_SEULE"), QStringLiteral("UNE_PAR_CLIENT"), QStringLiteral("UNE_PAR_PIECE")})
        .Texte(Description,
               QStringLiteral("UNE_SEULE : un seul document pour toutes les origines (même client obligatoire). "
                              "UNE_PAR_CLIENT : un document par client. UNE_PAR_PIECE : un document par origine."))
        .FinObjet();
    FinOutil(j, {QStringLiteral("cible"), QStringLiteral("ids_pieces"), QStringLiteral("groupement")});

    // The five results promised in this text match the limit in OutilChercherEntreprise; change
    // both together.
    DebutOutil(j, "chercher_entreprise",
               QStringLiteral("Cherche une entreprise dans l'annuaire des entreprises de l'État (France) : par SIRET ou "
                              "SIREN (numero), ou par nom et code postal ou département. Rend jusqu'à cinq établissements : "
                              "SIRET, raison sociale, adresse, nature juridique, TVA, APE, dirigeants. À utiliser quand le "
                              "client n'est pas dans le dossier, pour remplir nouveau_client."));
    Propriete(j, QStringLiteral("nom"), "string", QStringLiteral("Le nom de l'entreprise ; vide avec un numéro."));
    Propriete(j, QStringLiteral("code_postal"), "string",
              QStringLiteral("Cinq chiffres, ou le département sur deux ; vide sinon."));
    Propriete(j, QStringLiteral("numero"), "string", QStringLiteral("SIREN (9 chiffres) ou SIRET (14) ; vide avec un nom."));
    FinOutil(j, {QStringLiteral("nom"), QStringLiteral("code_postal"), QStringLiteral("numero")});
    j.FinTableau();
    const QString t = j.Texte();
    // Drops the outer brackets, so "[{..},{..}]" becomes "{..},{..}". The result is a run of
    // objects to place inside another array, not a JSON document by itself.
    return t.mid(1, t.size() - 2);
}

bool EstOutilCreation(const QString& nom)
{
    // chercher_entreprise is included here although OutilProposer does not handle it: the caller
    // must send that name to OutilChercherEntreprise.
    return nom == u"proposer_piece" || nom == u"proposer_courriel" || nom == u"proposer_client"
           || nom == u"proposer_transfert" || nom == u"chercher_entreprise";
}

QString OutilProposer(const QString& nom, const QJsonObject& e, TxPropositionPiece& proposition, bool& erreur)
{
    erreur = false;
    // Once a proposal is accepted, later ones are refused and the first stays as it is. Nothing
    // here resets Recue; a new answer needs a fresh TxPropositionPiece.
    if (proposition.Recue) {
        erreur = true;
        return DejaRecue;
    }
    // The call is read into a local copy, so a refusal below leaves the caller's proposal
    // untouched and the model can call again with corrected input.
    TxPropositionPiece p;
    QString resultat;
    if (nom == u"proposer_piece") {
        p.Genre = Texte(e, "type").toUpper();
        // A document sent without a type is treated as a quotation.
        if (p.Genre.isEmpty())
            p.Genre = QStringLiteral("DEVIS");
        // For a supplier order this member carries the supplier's id, as the tool's description
        // asks.
        p.IdClient = Id32(e, "id_client");
        p.Immatriculation = Texte(e, "immatriculation");
        p.Objet = Texte(e, "objet");
        p.Note = Texte(e, "note");
        // Anything but an object leaves the new customer empty, which the test on RaisonSociale
        // below takes as none given.
        if (e.value(QStringLiteral("nouveau_client")).isObject())
            p.NouveauClient = LireClient(e.value(QStringLiteral("nouveau_client")).toObject());
        // A missing or wrongly typed lignes gives an empty array, and elements that are not
        // objects are skipped; if no line is left, the call is refused below.
        for (const QJsonValue& v : e.value(QStringLiteral("lignes")).toArray()) {
            if (!v.isObject())
                continue;
            const QJsonObject o = v.toObject();
            TxLignePropositionPiece l;
            // 0 marks a free-text line. An id that is missing, negative or too large for an int
            // also becomes 0.
            l.IdArticle = Id32(o, "id_article");
            l.Designation = Texte(o, "designation");
            // Missing numbers become 0. For the price this means the program's own price, and for
            // the discount it means none.
            l.Quantite = NombreEntree(o, QStringLiteral("quantite"));
            l.PrixUnitaireHt = NombreEntree(o, QStringLiteral("prix_unitaire_ht"));
            l.Remise = NombreEntree(o, QStringLiteral("remise"));
            p.Lignes << l;
        }
        // One of the two is enough: a known id, or the name of a customer to create. With
        // id_client 0 and raison_sociale "Garage X" the call passes; with both absent the model is
        // told where to look.
        if (p.IdClient <= 0 && p.NouveauClient.RaisonSociale.isEmpty()) {
            erreur = true;
            return QStringLiteral(
                "id_client manque : trouve le client dans IA_CLIENTS (ID_CLIENT) avant de proposer ; s'il n'est pas dans "
                "le dossier, cherche-le dans l'annuaire (chercher_entreprise) ou avec les coordonnées données par "
                "l'utilisateur, et décris-le dans nouveau_client ; sans rien de tout cela, ne propose rien et demande à "
                "l'utilisateur.");
        }
        if (p.Lignes.isEmpty()) {
            erreur = true;
            return QStringLiteral("Aucune ligne : un document a au moins une ligne.");
        }
        // Denombrer receives the singular and the plural sentence along with the count.
        resultat = Denombrer(int32_t(p.Lignes.size()),
                             QStringLiteral("Proposition reçue : %d ligne. Réponds maintenant à l'utilisateur en deux ou trois "
                                            "phrases : ce que tu as préparé et ce qu'il doit vérifier ; pas de tableau."),
                             QStringLiteral("Proposition reçue : %d lignes. Réponds maintenant à l'utilisateur en deux ou trois "
                                            "phrases : ce que tu as préparé et ce qu'il doit vérifier ; pas de tableau."));
    } else if (nom == u"proposer_courriel") {
        // The stored genre is COURRIER, not the word used in the tool's name. The customer id and
        // the recipient may both be missing: only the subject and the body are required below.
        p.Genre = QStringLiteral("COURRIER");
        p.IdClient = Id32(e, "id_client");
        p.Courriel.Destinataire = Texte(e, "destinataire");
        p.Courriel.Objet = Texte(e, "objet");
        p.Courriel.Texte = Texte(e, "texte");
        // The explicit template argument gives both operands one type, since std::max cannot
        // deduce it from an int 0 and a qint64.
        p.Courriel.IdPiece = std::max<qint64>(0, Id(e, "id_piece"));
        if (p.Courriel.Objet.isEmpty() || p.Courriel.Texte.isEmpty()) {
            erreur = true;
            return QStringLiteral("objet ou texte manque : rédige les deux.");
        }
        resultat = QStringLiteral("Proposition reçue. Réponds maintenant à l'utilisateur en une phrase : à qui, et ce qu'il "
                                  "faudra vérifier ; ne recopie pas le courriel.");
    } else if (nom == u"proposer_client") {
        p.Genre = QStringLiteral("CLIENT");
        // The customer's members sit at the top level of this input, not under nouveau_client.
        p.NouveauClient = LireClient(e);
        if (p.NouveauClient.RaisonSociale.isEmpty()) {
            erreur = true;
            return QStringLiteral("raison_sociale manque : cherche l'entreprise dans l'annuaire (chercher_entreprise) ou "
                                  "demande les coordonnées à l'utilisateur.");
        }
        resultat = QStringLiteral("Proposition reçue. Réponds maintenant à l'utilisateur en une ou deux phrases : qui tu "
                                  "proposes de créer et ce qu'il devra compléter ; pas de tableau.");
    } else if (nom == u"proposer_transfert") {
        p.Genre = QStringLiteral("TRANSFERT");
        const QString cible = Texte(e, "cible");
        // Compared without regard to case. Another value leaves Cible as constructed, and the
        // analysis below is run all the same.
        if (cible.compare(QLatin1String("FACTURE"), Qt::CaseInsensitive) == 0)
            p.Transfert.Cible = QStringLiteral("FACCLI");
        else if (cible.compare(QLatin1String("BON_DE_LIVRAISON"), Qt::CaseInsensitive) == 0)
            p.Transfert.Cible = QStringLiteral("BLCLI");
        p.Transfert.Groupement = Texte(e, "groupement").toUpper();
        // Entries that are not numbers, or are out of range, are dropped without a message, and
        // fractions are cut. Duplicates and negative ids are passed on to the analysis.
        for (const QJsonValue& v : e.value(QStringLiteral("ids_pieces")).toArray())
            if (v.isDouble() && std::isfinite(v.toDouble()) && std::fabs(v.toDouble()) < 9e15)
                p.Transfert.Ids << qint64(v.toDouble());
        QString message;
        // A refusal returns the analysis's own message, and Recue stays false, so the model may
        // call again with another plan. Resume is read only after the analysis has succeeded.
        if (!xAnalyserTransfert(p.Transfert, message)) {
            erreur = true;
            return message;
        }
        resultat = QStringLiteral("Analyse faite, rien n'est encore transféré. Ce que le logiciel va montrer à l'utilisateur "
                                  "avant de lui demander sa confirmation :")
                   + QStringLiteral("\r\n") + p.Transfert.Resume + QStringLiteral("\r\n")
                   + QStringLiteral("Réponds maintenant en deux ou trois phrases : ce qui sera créé s'il confirme ; si ce "
                                    "n'est pas exactement sa demande, en quoi et pourquoi ; pas de tableau.");
    } else {
        // Reached by any name without a branch above, chercher_entreprise included.
        erreur = true;
        return QStringLiteral("Outil inconnu : %1.").arg(nom);
    }
    // Set last, after every check has passed; this flag is what makes the next proposal fail at
    // the top.
    p.Recue = true;
    proposition = p;
    return resultat;
}

QString OutilChercherEntreprise(const QJsonObject& e, QVector<TxEtablissementAnnuaire>& etablissements, bool& erreur)
{
    erreur = false;
    QVector<TxEtablissementAnnuaire> trouves;
    try {
        // Spaces are removed from the number, so a SIRET typed in groups reaches the search as one
        // run of digits.
        trouves = TxAnnuaire::Chercher(Texte(e, "nom"), Texte(e, "code_postal"),
                                       SansBlancs(TexteEntree(e, QStringLiteral("numero"))), 5);
    } catch (const std::exception& x) {
        // A failed search is an error and carries the exception's text, while a search that finds
        // nothing is a normal answer with erreur still false. In both cases etablissements is left
        // as it was.
        erreur = true;
        return QStringLiteral("L'annuaire des entreprises ne répond pas (") + QString::fromUtf8(x.what())
               + QStringLiteral(") : demande les coordonnées à l'utilisateur.");
    }
    // Holds the promised limit even if the search returns more than it was asked for.
    if (trouves.size() > 5)
        trouves.resize(5);
    if (trouves.isEmpty())
        return QStringLiteral("Aucune entreprise trouvée dans l'annuaire pour ces critères.");
    QString r = Denombrer(int32_t(trouves.size()), QStringLiteral("%d établissement :"), QStringLiteral("%d établissements :"));
    for (const TxEtablissementAnnuaire& t : trouves) {
        // Results are added after those of earlier calls, so the caller's list can hold the same
        // establishment twice.
        etablissements << t;
        // All nine values go into one arg call, which fills the places in a single pass: a "%1"
        // inside a company name stays plain text. TVA and APE have a template of their own,
        // appended afterwards.
        r += QStringLiteral("\r\nSIRET %1 | %2 | %3, %4 %5 | pays %6 | %7 | nature %8 (%9)")
                 .arg(t.Siret, t.RaisonSociale, t.Adresse, t.CodePostal, t.Ville, t.Pays,
                      t.Actif ? QStringLiteral("actif") : QStringLiteral("fermé"), t.NatureJuridique,
                      TxAnnuaire::FormeJuridique(t.NatureJuridique))
             + QStringLiteral(" | TVA %1 | APE %2").arg(t.Tva, t.Ape);
        if (t.EstSiege)
            r += QStringLiteral(" | siège");
        for (const TxDirigeantAnnuaire& d : t.Dirigeants) {
            const QString n = TxAnnuaire::NomDirigeant(d);
            // A director whose name comes out empty is left out, so no entry shows a role without
            // a person.
            if (!n.isEmpty())
                r += QStringLiteral(" | dirigeant : ") + n + QStringLiteral(" (") + d.Qualite + u')';
        }
    }
    return r;
}

} // namespace zov
