/*
 * Builds the catalogue of preferences a dossier or a user can set, and interprets the text codes
 * that hold their values. DefinitionsPreferences makes its entries through two helpers, one for a
 * closed list of choices and one for a bounded number, both starting from Base. The Nombre flag
 * then decides how Admet and LibelleDe treat a code: through VersNombre, or by a search in Choix.
 * ThemesPreferences gives the groups, tied to the definitions by their code. Both lists are
 * rebuilt and translated at each call; what lasts is the function held by FournisseurPreferences.
 */
#include "core/CataloguePreferences.h"
#include "core/Langue.h"

#include "core/FormatNombre.h"

#include <QLocale>

#include <cmath>
#include <initializer_list>

namespace zov {

namespace {

// Holds bare literals so that a choice can be written as a pair such as {u"NON", u"Non"}; Choix_
// turns it into owned, translated text. The pointers are not owned and have to stay valid during
// that call, which string literals do.
struct ChoixBrut {
    const char16_t* Code;
    const char16_t* Libelle; // nullptr: the code shows itself
};

// fromUtf16 without a length reads up to the terminating zero, so t must be a terminated string,
// as the u"" literals are. The characters are copied, so the result does not depend on the source
// afterwards.
QString Texte(const char16_t* t) { return QString::fromUtf16(t); }

// The part common to both kinds of entry. Choix_ and Nombre_ complete the returned object with the
// choices or the numeric fields, so a field set here applies to every preference built below.
TxDefinitionPreference Base(const char16_t* cle, TxPorteePreference portee, const char16_t* theme,
                            const char16_t* libelle, const char16_t* aide, const char16_t* defaut)
{
    TxDefinitionPreference d;
    // Cle, Theme and Defaut stay untranslated, since Defaut has to match a Code, and Theme the
    // code of a theme, whatever the language. libelle and aide are meant for people to read and go
    // through Traduire.
    d.Cle = Texte(cle);
    d.Portee = portee;
    d.Theme = Texte(theme);
    d.Libelle = Traduire(Texte(libelle));
    d.Aide = Traduire(Texte(aide));
    d.Defaut = Texte(defaut);
    return d;
}

// Builds a preference whose value is one of the given codes. The order of choix is kept in
// d.Choix, and the default is given apart from it: PRIX.DECIMALES lists 2, 3 and 4 and defaults to
// "4". The default is copied without being compared to the codes, so whoever adds an entry has to
// make sure it is one of them.
TxDefinitionPreference Choix_(const char16_t* cle, TxPorteePreference portee, const char16_t* theme,
                              const char16_t* libelle, const char16_t* aide, std::initializer_list<ChoixBrut> choix,
                              const char16_t* defaut)
{
    TxDefinitionPreference d = Base(cle, portee, theme, libelle, aide, defaut);
    for (const ChoixBrut& c : choix) {
        TxCodeLibelle cl;
        cl.Code = Texte(c.Code);
        // Code is set first because it is the fallback. {u"2", nullptr} gives "2" for both,
        // untranslated, whereas {u"NON VALIDE", u"NON VALIDÉ"} keeps the plain code and shows the
        // accented word.
        cl.Libelle = c.Libelle ? Traduire(Texte(c.Libelle)) : cl.Code;
        d.Choix << cl;
    }
    return d;
}

// Builds a preference whose value is a number written as text. minimum and maximum are the limits
// that Admet tests, decimales is the most that LibelleDe shows, and unite is appended after the
// value. The default is text as well, so it must read as a number within the limits: "11" lies
// between 6 and 20 for the account lengths.
TxDefinitionPreference Nombre_(const char16_t* cle, TxPorteePreference portee, const char16_t* theme,
                               const char16_t* libelle, const char16_t* aide, const char16_t* defaut, double minimum,
                               double maximum, int decimales, const char16_t* unite)
{
    TxDefinitionPreference d = Base(cle, portee, theme, libelle, aide, defaut);
    // Switches Admet and LibelleDe to their numeric branch. Without it they would search Choix,
    // which is not filled here, and Admet would refuse every code.
    d.Nombre = true;
    d.Minimum = minimum;
    d.Maximum = maximum;
    d.Decimales = decimales;
    d.Unite = Traduire(Texte(unite));
    return d;
}

// At most `decimales` decimals, no trailing zero, the program's decimal
// comma and no thousands separator.
QString FormaterNombre(double v, int decimales)
{
    // A negative count is treated as 0. The cleaning below uses SeparateurMilliers and
    // SeparateurDecimal rather than literal characters, so it follows the program's separators if
    // they change.
    QString t = FormaterDecimales(v, std::max(0, decimales));
    t.remove(QChar(SeparateurMilliers));
    // Zeros are stripped only behind a decimal separator: "12,50" becomes "12,5", while "100" has
    // none and must not shrink to "1".
    if (t.contains(QChar(SeparateurDecimal))) {
        while (t.endsWith(u'0'))
            t.chop(1);
        // When all the decimals were zeros the separator is left at the end: "12,00" is now "12,",
        // and this makes it "12".
        if (t.endsWith(QChar(SeparateurDecimal)))
            t.chop(1);
    }
    return t;
}

} // namespace

// Gives access to one process-wide function that returns preference definitions. The reference is
// writable, so the same call serves to install the function and to fetch it. Until one is
// installed it is empty, and calling an empty std::function throws std::bad_function_call, so test
// it first. DefinitionsPreferences below does not consult it.
std::function<QVector<TxDefinitionPreference>()>& FournisseurPreferences()
{
    // A local static is built at first use, so even code that runs during the static
    // initialisation of another unit can install a function. The language guards this construction
    // against concurrent threads, but not later assignments: install before other threads read it.
    static std::function<QVector<TxDefinitionPreference>()> f;
    return f;
}

// Reads a code as a number whatever the user's locale. It returns false, with valeur at 0, for an
// empty text, a text that is not wholly a number, an infinity or a NaN; the result, not valeur, is
// what tells a bad code from a real zero. Minimum and Maximum play no part here, they are Admet's
// concern.
bool TxDefinitionPreference::VersNombre(const QString& code, double& valeur) const
{
    valeur = 0;
    QString t = code.trimmed();
    // Both "2,5" and "2.5" become "2.5", the form the C locale reads. A text with both signs, such
    // as "1,234.5", turns into "1.234.5" and fails, so grouped thousands are not accepted.
    t.replace(u',', u'.');
    if (t.isEmpty())
        return false;
    bool ok = false;
    const double v = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(v))
        return false;
    valeur = v;
    return true;
}

// Gives the text to show for a code. A code that cannot be read or found is returned as it came,
// blanks included, so an unknown value stays visible instead of turning blank. The bounds are not
// applied: a number outside them is still formatted.
QString TxDefinitionPreference::LibelleDe(const QString& code) const
{
    if (Nombre) {
        double v = 0;
        if (!VersNombre(code, v))
            return code;
        // With Decimales at 2 and "%" as the unit, "30.00" ends as "30 %" and "12,50" as "12,5 %".
        // Only the shown text is shortened, the code itself is not altered.
        QString t = FormaterNombre(v, Decimales);
        // The space comes with the unit, so a number without one has no trailing blank.
        if (!Unite.isEmpty())
            t += u' ' + Unite;
        return t;
    }
    const QString c = code.trimmed();
    // The comparison ignores case and outer blanks, as in Admet, so " oui " finds the label of
    // OUI. The two searches must keep the same rule, or a code could be admitted and yet shown
    // raw.
    for (const TxCodeLibelle& x : Choix)
        if (x.Code.compare(c, Qt::CaseInsensitive) == 0)
            return x.Libelle;
    return code;
}

// Tells whether a code is a legal value of this preference, without normalising it: " oui " is
// accepted for OUI, but the caller still holds the text with its blanks and its case. An empty
// code is refused for a number, and also for the choices of this catalogue, none of which has an
// empty code.
bool TxDefinitionPreference::Admet(const QString& code) const
{
    if (Nombre) {
        double v = 0;
        // VersNombre comes first because it fills v, and && leaves the bounds untested when it
        // fails. Otherwise "abc" would leave v at 0 and pass wherever 0 is allowed. Both bounds
        // are included: for 0 to 100, "100" passes and "100,5" does not.
        return VersNombre(code, v) && Minimum <= v && v <= Maximum;
    }
    const QString c = code.trimmed();
    for (const TxCodeLibelle& x : Choix)
        if (x.Code.compare(c, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Lists the groups in the order of the table. Each has a code, which the Theme of a definition
// refers to, a translated label and a scope. Every Theme used in DefinitionsPreferences has its
// entry here with the same scope, so a definition under a new theme needs a line in this table
// too.
QVector<TxThemePreferences> ThemesPreferences()
{
    // Two groups carry the label "Affichage": AFFICHAGE at dossier scope and COMPTE.AFFICHAGE at
    // user scope. Tell them apart by code, not by label.
    const struct {
        const char16_t* Code;
        const char16_t* Libelle;
        TxPorteePreference Portee;
    } themes[] = {
        {u"AFFICHAGE", u"Affichage", ppDossier},   {u"FICHES", u"Fiches", ppDossier},
        {u"STOCK", u"Stock", ppDossier},           {u"PRIX", u"Prix", ppDossier},
        {u"VENTES", u"Ventes", ppDossier},         {u"VEHICULES", u"Véhicules", ppDossier},
        {u"PEINTURE", u"Peinture", ppDossier},     {u"ACHATS", u"Achats", ppDossier},
        {u"FINANCIER", u"Financier", ppDossier},   {u"COMPTA", u"Comptabilité", ppDossier},
        {u"COMPTE.AFFICHAGE", u"Affichage", ppUtilisateur},
    };
    QVector<TxThemePreferences> r;
    // The labels are translated here, at each call, so the table can hold plain literals and the
    // result follows whatever Traduire gives at that moment.
    for (const auto& t : themes)
        r << TxThemePreferences{Texte(t.Code), Traduire(Texte(t.Libelle)), t.Portee};
    return r;
}

// Returns the definitions in the order they are written. Each Cle appears once, and each default
// is a value that Admet accepts for its own entry; keep both true when adding one. The result is a
// new vector built from scratch, help texts included, so a caller that looks up several keys does
// better to keep it than to call again for each.
QVector<TxDefinitionPreference> DefinitionsPreferences()
{
    // In several numeric entries zero has a meaning of its own, such as no maximum for
    // PEINTURE.PLAFOND_MAX. Their minimum has to stay at 0, or Admet would refuse the value that
    // lifts the limit. The account lengths have no such case and run from 6 to 20. Digits can also
    // be plain choice codes: in AFFICHAGE.PERIODE_PIECES "0" stands for all documents and is
    // matched as text, so "12,0" is not accepted for "12".
    return {
        Choix_(u"STOCK.MULTI_DEPOT", ppDossier, u"STOCK", u"Plusieurs dépôts",
               u"Montre ou masque le menu Dépôts et la liste Dépôt de la fiche client. Un dossier a toujours son dépôt principal ; vide, le dépôt d'un client est celui-là. Revenir à un seul dépôt exige que les autres soient désactivés.",
               {{u"NON", u"Non : un seul dépôt"}, {u"OUI", u"Oui : plusieurs dépôts"}}, u"NON"),
        Choix_(u"STOCK.NEGATIF_PHYSIQUE", ppDossier, u"STOCK", u"Stock informatique négatif",
               u"Appliqué par la base à tout ce qui sort du stock : une sortie, une livraison. Interdit, le document est refusé quand le stock ne suffit pas.",
               {{u"INTERDIT", u"Interdit"}, {u"AUTORISE", u"Autorisé"}}, u"INTERDIT"),
        Choix_(u"STOCK.NEGATIF_THEORIQUE", ppDossier, u"STOCK", u"Stock théorique négatif",
               u"Le théorique est le stock plus les commandes fournisseurs moins les commandes clients. Interdit, une commande client qui le ferait passer sous zéro est refusée.",
               {{u"AUTORISE", u"Autorisé"}, {u"INTERDIT", u"Interdit"}}, u"AUTORISE"),
        Choix_(u"ACHATS.MAJ_PRIX_ACHAT", ppDossier, u"ACHATS", u"Mettre à jour le prix d'achat",
               u"À la validation d'une facture fournisseur, ou dès le bon de réception, le prix de la ligne devient le prix d'achat du couple article-fournisseur, et le dernier prix d'achat de l'article.",
               {{u"FACTURE", u"À la facture fournisseur"}, {u"RECEPTION", u"Dès la réception"}, {u"JAMAIS", u"Jamais"}}, u"FACTURE"),
        Choix_(u"STOCK.MEMORISER_PA", ppDossier, u"STOCK", u"Mémoriser le prix d'achat",
               u"À la validation d'une entrée, le coût saisi devient le dernier prix d'achat de l'article.",
               {{u"SILENCIEUX", u"Oui, sans demander"}, {u"QUESTION", u"Demander à chaque entrée"}, {u"NON", u"Non"}}, u"SILENCIEUX"),
        Choix_(u"STOCK.APRES_VALIDATION", ppDossier, u"STOCK", u"Après la validation d'un document",
               u"Un document de stock, un inventaire ou une fabrication validés ne se modifient plus : les garder ouverts n'apporte rien. « Nouveau » enchaîne la saisie suivante.",
               {{u"FERMER", u"Fermer la fenêtre"}, {u"NOUVELLE", u"Ouvrir un nouveau document du même type"}, {u"RESTER", u"La laisser ouverte"}}, u"FERMER"),
        Choix_(u"VENTES.RAPPEL_ORIGINE", ppDossier, u"VENTES", u"Transfert : rappeler le document d'origine",
               u"Quand un devis, un ordre de réparation, une commande, un bon de livraison ou une facture est transféré dans un autre document, celui-ci reçoit en première ligne le rappel du document dont il vient : « - Devis n° … du … ». D'un transfert au suivant, les rappels se suivent : la facture cite l'ordre de réparation, puis le devis. La ligne se modifie et se supprime comme une autre. Rien n'est ajouté quand plusieurs documents sont regroupés en un seul : chacun y a déjà son titre.",
               {{u"NON", u"Non"}, {u"OUI", u"Oui : en première ligne"}}, u"NON"),
        Choix_(u"ACHATS.RAPPEL_ORIGINE", ppDossier, u"ACHATS", u"Transfert : rappeler le document d'origine",
               u"Quand une demande de prix, une commande, un bon de réception ou une facture du fournisseur est transféré dans un autre document, celui-ci reçoit en première ligne le rappel du document dont il vient : « - Commande n° … du … ». D'un transfert au suivant, les rappels se suivent. La ligne se modifie et se supprime comme une autre. Rien n'est ajouté quand plusieurs documents sont regroupés en un seul, ni sur une commande au fournisseur née d'une commande d'un client.",
               {{u"NON", u"Non"}, {u"OUI", u"Oui : en première ligne"}}, u"NON"),
        Choix_(u"PRIX.DECIMALES", ppDossier, u"PRIX", u"Décimales des prix unitaires",
               u"Le nombre de décimales des prix unitaires et du PAMP, à l'affichage et à l'arrondi des calculs. Jusqu'à 4 pour l'instant.",
               {{u"2", nullptr}, {u"3", nullptr}, {u"4", nullptr}}, u"4"),
        Nombre_(u"VENTES.ACOMPTE_DEFAUT", ppDossier, u"VENTES", u"Demande d'acompte par défaut",
                u"Le taux proposé dans « Demande d'acompte » à la création d'un devis, en pourcentage du TTC. Le devis prend sa propre copie, modifiable ; changer ce réglage ne touche pas les devis existants, et un devis copié garde le taux du devis copié. Zéro : aucune demande.",
                u"0", 0, 100, 2, u"%"),
        Nombre_(u"COMPTA.LONGUEUR_VENTES", ppDossier, u"COMPTA", u"Longueur des comptes de vente",
                u"Le nombre de caractères des comptes de la classe 7, que la convention complète par des zéros entre la racine et le code de TVA (7070 et 20 : 70700000020 sur onze). Les comptes déjà saisis ne bougent pas.",
                u"11", 6, 20, 0, u"caractères"),
        Nombre_(u"COMPTA.LONGUEUR_ACHATS", ppDossier, u"COMPTA", u"Longueur des comptes d'achat",
                u"Le nombre de caractères des comptes de la classe 6.",
                u"11", 6, 20, 0, u"caractères"),
        Nombre_(u"COMPTA.LONGUEUR_TVA", ppDossier, u"COMPTA", u"Longueur des comptes de TVA",
                u"Le nombre de caractères des comptes 445.",
                u"11", 6, 20, 0, u"caractères"),
        Nombre_(u"COMPTA.LONGUEUR_TRESO", ppDossier, u"COMPTA", u"Longueur des comptes de trésorerie",
                u"Le nombre de caractères des comptes de la classe 5.",
                u"11", 6, 20, 0, u"caractères"),
        Choix_(u"VENTES.ALERTE_PRIX_REVIENT", ppDossier, u"VENTES", u"Prévenir sous le prix de revient",
               u"Quand un prix de vente tapé sur une ligne de devis passe sous le prix de revient de l'article (le prix moyen pondéré, à défaut le dernier prix d'achat), la feuille le dit en gris, sans bloquer : le prix tapé reste.",
               {{u"OUI", u"Oui : prévenir"}, {u"NON", u"Non"}}, u"OUI"),
        Choix_(u"VENTES.MENTION_PROVISOIRE", ppDossier, u"VENTES", u"Mention des documents provisoires",
               u"Une facture, un avoir, un acompte numérotés restent provisoires - modifiables, supprimables - tant qu'ils ne sont pas validés. Tant qu'ils le sont, le programme imprime ce mot sur chaque page, à la verticale dans la marge gauche, et personne ne peut l'enlever : seule la validation l'efface. Le mot se choisit, pas sa présence.",
               {{u"PROVISOIRE", nullptr}, {u"FACTURE PROVISOIRE", nullptr}, {u"DOCUMENT PROVISOIRE", nullptr}, {u"NON VALIDE", u"NON VALIDÉ"}}, u"PROVISOIRE"),
        Choix_(u"FICHES.APRES_ENREGISTREMENT", ppDossier, u"FICHES", u"Après l'enregistrement d'une fiche",
               u"Article, client, fournisseur, et toute fiche d'un fichier : une fois enregistrée, la fenêtre se ferme, ou une fiche neuve du même type s'ouvre à sa place, ou elle reste ouverte. Les documents de vente, les documents d'achat et les documents de stock ont chacun leur réglage.",
               {{u"FERMER", u"Fermer la fenêtre"}, {u"NOUVELLE", u"Ouvrir une nouvelle fiche du même type"}, {u"RESTER", u"La laisser ouverte"}}, u"FERMER"),
        Choix_(u"VENTES.APRES_ENREGISTREMENT", ppDossier, u"VENTES", u"Après l'enregistrement d'un document de vente",
               u"Devis, commande, bon de livraison, facture, avoir : une fois enregistré - ou validé -, la fenêtre se ferme, ou un document neuf du même type s'ouvre à sa place, ou elle reste ouverte. « Garder en brouillon » laisse toujours la fenêtre ouverte.",
               {{u"FERMER", u"Fermer la fenêtre"}, {u"NOUVELLE", u"Ouvrir un nouveau document du même type"}, {u"RESTER", u"La laisser ouverte"}}, u"FERMER"),
        Choix_(u"ACHATS.APRES_ENREGISTREMENT", ppDossier, u"ACHATS", u"Après l'enregistrement d'un document d'achat",
               u"Demande de prix, commande, bon de réception, facture, avoir du fournisseur : une fois enregistré - ou validé -, la fenêtre se ferme, ou un document neuf du même type s'ouvre à sa place, ou elle reste ouverte. « Garder en brouillon » laisse toujours la fenêtre ouverte.",
               {{u"FERMER", u"Fermer la fenêtre"}, {u"NOUVELLE", u"Ouvrir un nouveau document du même type"}, {u"RESTER", u"La laisser ouverte"}}, u"FERMER"),
        Choix_(u"VEHICULES.SECTION_DES_LE_PREMIER", ppDossier, u"VEHICULES", u"Une section par véhicule dans les documents de vente",
               u"Dans le corps d'un document de vente, une ligne de titre ouvre la section de chaque véhicule - son immatriculation, sa marque, son modèle, son relevé - et les lignes qui suivent sont à lui. Oui : le titre est là dès que le document porte un véhicule. Non : seulement quand il en porte plusieurs. Un document déjà enregistré suit le réglage à son prochain enregistrement ; un document qui ne se modifie plus reste comme il est.",
               {{u"OUI", u"Oui : dès le premier véhicule"}, {u"NON", u"Non : à partir de deux véhicules"}}, u"OUI"),
        Choix_(u"VEHICULES.PAYEUR_GARANTIE", ppDossier, u"VEHICULES", u"Proposer le payeur de la garantie comme payeur du document",
               u"Quand le véhicule d'un document de vente est sous une garantie qui a un payeur, le logiciel demande s'il faut facturer le document à ce payeur. Oui : il le demande, une fois, quand le véhicule arrive sur le document. Non : il ne demande rien, le payeur se choisit à la main.",
               {{u"OUI", u"Oui"}, {u"NON", u"Non"}}, u"NON"),
        Choix_(u"PEINTURE.INGREDIENTS", ppDossier, u"PEINTURE", u"Calculer les ingrédients peinture",
               u"Oui : au pied d'un document de vente, le logiciel calcule les ingrédients peinture à partir des heures des lignes de main-d'œuvre marquées « Ingr. », et les pose sur une ligne libre du pied. Non : il ne calcule rien, et ne touche pas au pied des documents.",
               {{u"OUI", u"Oui"}, {u"NON", u"Non"}}, u"OUI"),
        Nombre_(u"PEINTURE.INGREDIENT_BASE", ppDossier, u"PEINTURE", u"Ingrédients de base",
                u"Le prix des ingrédients pour une heure de peinture. Il sert pour un véhicule sans code peinture, ou dont le tarif peinture ne donne pas d'ingrédients. Zéro : rien à facturer pour ces véhicules.",
                u"0", 0, 9999, 2, u"€/h"),
        Nombre_(u"PEINTURE.SUPPLEMENT", ppDossier, u"PEINTURE", u"Supplément peinture",
                u"Un pourcentage d'heures ajouté après l'abattement. Il sert quand le tarif peinture du véhicule n'en donne pas.",
                u"0", 0, 100, 2, u"%"),
        Nombre_(u"PEINTURE.PRISE_EN_CHARGE", ppDossier, u"PEINTURE", u"Prise en charge peinture",
                u"Des heures ajoutées d'office à chaque véhicule qui a de la peinture. Elle sert quand le tarif peinture du véhicule n'en donne pas.",
                u"0", 0, 99, 2, u"h"),
        Nombre_(u"PEINTURE.PLAFOND_MIN", ppDossier, u"PEINTURE", u"Minimum des ingrédients d'un document",
                u"Quand le calcul donne moins, le document facture ce minimum. Zéro : pas de minimum. Un document sans heure de peinture ne facture jamais d'ingrédients. Chaque document peut avoir le sien.",
                u"0", 0, 999999, 2, u"€"),
        Nombre_(u"PEINTURE.PLAFOND_MAX", ppDossier, u"PEINTURE", u"Maximum des ingrédients d'un document",
                u"Quand le calcul donne plus, le document facture ce maximum. Zéro : pas de maximum. Chaque document peut avoir le sien.",
                u"0", 0, 999999, 2, u"€"),
        Nombre_(u"PEINTURE.INGREDIENT_TVA", ppDossier, u"PEINTURE", u"TVA des ingrédients peinture",
                u"Le taux de TVA de la ligne des ingrédients, au pied du document. Zéro : le taux le plus élevé des lignes du document, comme pour toute ligne du pied. Un taux donné ici doit être l'un des taux de TVA du dossier ; il se pose quand le calcul des ingrédients se fait ou se refait - un document déjà calculé garde le sien.",
                u"0", 0, 100, 2, u"%"),
        Choix_(u"AFFICHAGE.LIGNES_COLOREES", ppDossier, u"AFFICHAGE", u"Lignes colorées en alternance",
               u"Dans la feuille du devis, les tableaux et les listes, une ligne sur deux prend une teinte : les lignes paires (la deuxième, la quatrième…), les lignes impaires, ou aucune.",
               {{u"PAIRES", u"Les lignes paires"}, {u"IMPAIRES", u"Les lignes impaires"}, {u"AUCUNE", u"Aucune"}}, u"PAIRES"),
        Choix_(u"AFFICHAGE.TRAIT_LIGNES", ppDossier, u"AFFICHAGE", u"Trait entre les lignes",
               u"Un filet discret sous chaque ligne de la feuille du devis et des tableaux.",
               {{u"OUI", u"Oui"}, {u"NON", u"Non"}}, u"OUI"),
        Choix_(u"AFFICHAGE.TRAIT_COLONNES", ppDossier, u"AFFICHAGE", u"Trait entre les colonnes",
               u"Un filet discret entre les colonnes de la feuille du devis et des tableaux.",
               {{u"OUI", u"Oui"}, {u"NON", u"Non"}}, u"OUI"),
        Choix_(u"AFFICHAGE.PERIODE_PIECES", ppDossier, u"AFFICHAGE", u"Période des listes de documents",
               u"Le filtre de date posé à l'ouverture des listes de commandes, bons, factures et avoirs, en vente comme en achat, et des demandes de prix : les derniers mois, ou tous les documents. « Effacer les filtres » le retire d'un clic ; une vue enregistrée garde le sien.",
               {{u"3", u"Les 3 derniers mois"}, {u"6", u"Les 6 derniers mois"}, {u"12", u"Les 12 derniers mois"}, {u"24", u"Les 24 derniers mois"}, {u"36", u"Les 36 derniers mois"}, {u"48", u"Les 48 derniers mois"}, {u"0", u"Tous les documents"}}, u"12"),
        Choix_(u"AFFICHAGE.STATS_PIECES", ppDossier, u"AFFICHAGE", u"Documents comptés dans les statistiques",
               u"Les documents cochés à l'ouverture des statistiques, en vente comme en achat : les factures et les avoirs, ou les bons de livraison (de réception, en achat) en plus. Un bon déjà facturé compte alors deux fois : à réserver à un dossier qui livre sans facturer. Les cases de l'écran restent libres.",
               {{u"FA", u"Factures et avoirs"}, {u"BFA", u"Bons de livraison, factures et avoirs"}}, u"FA"),
        Choix_(u"AFFICHAGE.LOUPES", ppDossier, u"AFFICHAGE", u"Loupes des cellules",
               u"Dans la feuille des lignes, la loupe qui ouvre le sélecteur sur une cellule de référence ou de désignation : visible seulement quand la souris passe sur la cellule ou qu'on y est, ou toujours visible.",
               {{u"SURVOL", u"Au survol"}, {u"TOUJOURS", u"Toujours"}}, u"SURVOL"),
        Choix_(u"AFFICHAGE.ANIMATIONS", ppDossier, u"AFFICHAGE", u"Animations de l'accueil",
               u"À l'arrivée sur l'accueil, les tuiles glissent en place, les chiffres montent et les graphiques se tracent, en une demi-seconde. Non : tout s'affiche d'un coup.",
               {{u"OUI", u"Oui"}, {u"NON", u"Non"}}, u"OUI"),
        Choix_(u"COMPTE.INFOBULLES", ppUtilisateur, u"COMPTE.AFFICHAGE", u"Infobulles d'aide",
               u"Les bulles qui expliquent au survol ce qu'une case de filtre accepte, ce que fait un bouton, un réglage. Non : plus aucune infobulle, pour qui connaît le logiciel. Un réglage à vous, sur tous les postes.",
               {{u"OUI", u"Oui"}, {u"NON", u"Non"}}, u"OUI"),
        Choix_(u"COMPTE.RECHERCHE_BANDEAU", ppUtilisateur, u"COMPTE.AFFICHAGE", u"Recherche d'une fonction dans le bandeau",
               u"La zone « Rechercher une fonction », en haut de la fenêtre. Non : elle ne se montre plus ; Ctrl+K ouvre toujours la recherche. Un réglage à vous, sur tous les postes.",
               {{u"OUI", u"Oui"}, {u"NON", u"Non"}}, u"OUI"),
        Choix_(u"AFFICHAGE.PROPOSITIONS", ppDossier, u"AFFICHAGE", u"Propositions à la frappe dans les lignes",
               u"Dans les lignes d'un document de vente, d'achat ou de stock, la référence et la désignation proposent les articles au fil de la frappe. Non : rien ne se propose, la loupe et F4 cherchent toujours. Pour tout le dossier.",
               {{u"OUI", u"Oui"}, {u"NON", u"Non"}}, u"OUI"),
        Choix_(u"AFFICHAGE.RECHERCHE_CHOIX_ARTICLES", ppDossier, u"AFFICHAGE", u"Zone de recherche du choix des articles",
               u"Oui : en haut de la fenêtre de choix des articles (la loupe, F4), la zone « Rechercher » cherche dans le code, la désignation et les références. Non : elle disparaît, on cherche dans les filtres des colonnes, sous les titres - le début d'un code, ou *mot pour un mot de la désignation. Pour tout le dossier.",
               {{u"OUI", u"Oui"}, {u"NON", u"Non"}}, u"OUI"),
        Choix_(u"AFFICHAGE.COMPTES_ARTICLES", ppDossier, u"AFFICHAGE", u"Nombre d'articles dans les listes de paramètres",
               u"Les listes des taux de TVA, des unités de mesure, des familles et des gammes comptent les articles de chaque ligne, à chaque ouverture. Sur un très grand catalogue, ces comptes se font attendre. Selon le catalogue : comptés jusqu'à 50 000 articles. Non : ces colonnes restent vides.",
               {{u"AUTO", u"Selon le catalogue"}, {u"OUI", u"Oui"}, {u"NON", u"Non"}}, u"AUTO"),
        Choix_(u"AFFICHAGE.LISTE_PIECES", ppDossier, u"AFFICHAGE", u"Liste des pièces",
               u"Complète : la famille et l'état en toutes lettres, l'atelier, ce qui est propre aux pneus, aux fluides et aux pièces, le nombre de composants. Simplifiée : la famille et l'état par leur code, sans ces colonnes ; plus rapide sur un très grand catalogue. Vaut à la prochaine ouverture de la liste.",
               {{u"COMPLETE", u"Complète"}, {u"SIMPLE", u"Simplifiée"}}, u"COMPLETE"),
        Choix_(u"FINANCIER.ENCOURS_DEPASSE", ppDossier, u"FINANCIER", u"Encours dépassé",
               u"Quand une commande, un bon de livraison ou une facture ferait dépasser l'encours autorisé d'un client : ne rien dire, avertir (on peut passer outre) ou refuser. Chaque client peut avoir son propre réglage, sur sa fiche ; celui-ci vaut pour les autres. Un encours autorisé à zéro veut dire sans limite.",
               {{u"AVERTIR", u"Avertir"}, {u"REFUSER", u"Refuser"}, {u"RIEN", u"Ne rien dire"}}, u"AVERTIR"),
        Nombre_(u"FINANCIER.SEUIL_ECART", ppDossier, u"FINANCIER", u"Écart de règlement admis",
                u"Un reste qui ne dépasse pas ce montant - des frais bancaires, des centimes - peut se solder en écart de règlement. Au-delà, il reste dû. Zéro : jamais.",
                u"0", 0, 100, 2, u"€"),
    };
}

} // namespace zov
