#pragma once
// The neutral invoice of the European e-invoicing norm EN 16931: every
// e-invoice written or read passes through TxFacture. Plain records and free
// functions: nothing here touches the database or the screen, and nothing
// raises; the checks answer in fixed French sentences (never translated here:
// callers wrap them in their own translated text).
//
// Texts: empty or blank means absent. Dates: DateHeure, 0 = no date.
// Amounts: Monnaie (four decimals). Quantities, prices and rates: double.
#include "platform/rtl/DateHeure.h"
#include "platform/rtl/Monnaie.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace zov {

// An identifier with its scheme (ISO 6523 ICD, or an electronic-address scheme).
struct TxFeIdentifiant {
    QString Valeur;
    QString Schema;

    bool EstVide() const; // the value is blank; the scheme is not looked at
};

// A postal address (BG-5, BG-8, BG-15).
struct TxFeAdresse {
    QString Ligne1;
    QString Ligne2;
    QString Ligne3;
    QString CodePostal;
    QString Ville;
    QString Subdivision;
    QString Pays; // ISO 3166-1 alpha-2

    // Blank lines, post code, town and country; a subdivision alone is no address.
    bool EstVide() const;
    // Spreads a multi-line street text (CR LF, CR or LF) over the three
    // lines: the first, the second, then the rest joined with ", ".
    void PoserLignes(const QString& texte);
};

struct TxFeContact {
    QString Nom;
    QString Telephone;
    QString Courriel;

    bool EstVide() const;
};

// The seller (BG-4) or the buyer (BG-7).
struct TxFePartie {
    QString Nom;
    QString NomCommercial;
    TxFeIdentifiant Identifiant;
    TxFeIdentifiant IdentifiantLegal; // the SIREN in France
    QString NumeroTva;                // blanks allowed; the writers remove them
    QString InfosJuridiques;          // written for the seller only
    TxFeIdentifiant AdresseElectronique;
    TxFeAdresse Adresse;
    TxFeContact Contact;
};

// An allowance or a charge, of the document (BG-20/21) or of a line (BG-27/28).
struct TxFeRemiseCharge {
    bool EstCharge = false;
    Monnaie Montant;
    Monnaie Base;           // 0 = absent
    double Pourcentage = 0; // 0 = absent
    QString Motif;
    QString CodeMotif;
    QString Categorie;  // document level only
    double TauxTva = 0; // document level only
};

// An invoice line (BG-25).
struct TxFeLigne {
    QString Numero;
    QString Note;
    QString Designation;
    QString Description;
    QString ReferenceVendeur;
    QString ReferenceAcheteur; // BT-156: the buyer's own code of the item
    double Quantite = 0;
    QString Unite; // UN/ECE recommendation 20
    double PrixBrut = 0;   // 0 = absent
    double RemisePrix = 0; // gross less net price; 0 = absent
    double PrixNet = 0;
    double QuantiteBase = 0; // 0 or 1: the price is per one unit
    QVector<TxFeRemiseCharge> RemisesCharges;
    Monnaie MontantNet;
    QString Categorie;
    double TauxTva = 0;
    bool EstService = false; // no writer outputs it
};

// One line of the VAT breakdown (BG-23).
struct TxFeTva {
    QString Categorie;
    double Taux = 0;
    Monnaie Base;
    Monnaie Montant;
    QString MotifExoneration;
    QString CodeExoneration; // VATEX
};

struct TxFeNote {
    QString Texte;
    QString Sujet;
};

// A preceding invoice that this one cites (BG-3).
struct TxFeFactureAnterieure {
    QString Numero;
    DateHeure Date;
};

struct TxFacture {
    QString Profil;           // BT-24
    QString CadreFacturation; // BT-23
    QString Numero;           // BT-1
    DateHeure DateEmission;   // BT-2
    QString TypeCode;         // BT-3, UNTDID 1001
    QString Devise;           // BT-5
    DateHeure DateEcheance;   // BT-9
    QString CodeDateTva;      // BT-8, UNTDID 2005: "3", "35", "432"
    QString ReferenceAcheteur;
    QString ReferenceContrat;
    QString ReferenceCommande;
    QString ReferenceExpedition;
    QVector<TxFeFactureAnterieure> FacturesAnterieures;
    DateHeure PeriodeDebut;
    DateHeure PeriodeFin;
    QVector<TxFeNote> Notes;
    TxFePartie Vendeur;
    TxFePartie Acheteur;
    QString LivraisonNom;
    TxFeAdresse LivraisonAdresse;
    DateHeure DateLivraison;
    QString MoyenPaiement; // UNTDID 4461
    QString ReferencePaiement;
    QString Iban; // blanks allowed
    QString Bic;  // blanks allowed
    QString ConditionsPaiement;
    QVector<TxFeLigne> Lignes;
    QVector<TxFeRemiseCharge> RemisesCharges;
    QVector<TxFeTva> Tva;
    Monnaie TotalLignes;
    Monnaie TotalRemises;
    Monnaie TotalCharges;
    Monnaie TotalHt;
    Monnaie TotalTva;
    Monnaie TotalTtc;
    Monnaie DejaPaye;
    Monnaie Arrondi;
    Monnaie NetAPayer;
    // What the builder could not fill, had to assume or found deviating;
    // each text once. Written only through NoterManque.
    QStringList Manques;

    // Everything empty, then the EN 16931 guideline, type "380" and "EUR".
    void Vider();
    void NoterManque(const QString& texte);
    // A blank text adds nothing; the text is trimmed, the subject kept as given.
    void AjouterNote(const QString& texte, const QString& sujet);
    // A blank number adds nothing; the first reference of a number (any
    // letter case) wins, with its date.
    void AjouterFactureAnterieure(const QString& numero, DateHeure date);
    // The document totals from the lines, allowances, charges and the VAT
    // breakdown, exactly; DejaPaye and Arrondi are inputs.
    void CalculerTotaux();
    bool ALivraison() const;
};

// The digits of a text, in order.
QString GarderChiffres(const QString& texte);
// The Luhn key of a string of digits; an empty text is valid.
bool CleLuhnValide(const QString& chiffres);
// Exactly 9 digits once the ordinary spaces are removed, with a valid key.
bool SirenValide(const QString& texte);
// The SIREN a SIREN (9 digits) or a SIRET (14) holds, ordinary spaces
// removed; empty for anything else. The key is not tested.
QString SirenDe(const QString& identifiant);
// The identifier (VAT number, IBAN, BIC) without any blank: characters up
// to U+0020 and the no-break spaces.
QString SansBlancs(const QString& identifiant);
// Equal to within half a cent (strictly below 0.0050).
bool MontantsEgaux(Monnaie a, Monnaie b);
// "0,00": two decimals (half to even), decimal comma; for messages.
QString TexteMontant(Monnaie m);

// The semantic checks, in their fixed order; empty when the invoice passes.
// A message beginning with PrefixeAvertissement is a warning, any other an error.
QStringList ControlerFacture(const TxFacture& f);
// The errors alone.
QStringList SansAvertissements(const QStringList& messages);

inline const QString PrefixeAvertissement = QStringLiteral("avertissement : ");

} // namespace zov
