-- Mentions du logiciel. Chacune n'est posée que si son code manque : une
-- mise à niveau ne réécrit jamais ce que l'utilisateur en a fait (texte,
-- ordre, inclusion). Les deux mentions calculées reçoivent leur texte au
-- premier enregistrement de la fiche de la société.
-- Codes de note de la facture électronique : REG informations
-- réglementaires, PMD pénalités de retard, PMT indemnité forfaitaire de
-- recouvrement, AAB escompte.

INSERT INTO MENTIONS (CODE, GROUPE, ORDRE, OBJET, TEXTE, CODE_NOTE, INCLURE, QUAND, SYSTEME)
  SELECT 'FORME_CAPITAL', 'OBLIGATOIRE', 1, 'Forme juridique et capital', NULL, 'REG', TRUE, 'TOUJOURS', TRUE
    FROM RDB$DATABASE WHERE NOT EXISTS (SELECT 1 FROM MENTIONS WHERE CODE = 'FORME_CAPITAL');

INSERT INTO MENTIONS (CODE, GROUPE, ORDRE, OBJET, TEXTE, CODE_NOTE, INCLURE, QUAND, SYSTEME)
  SELECT 'REGISTRE', 'OBLIGATOIRE', 2, 'Immatriculation', NULL, 'REG', TRUE, 'TOUJOURS', TRUE
    FROM RDB$DATABASE WHERE NOT EXISTS (SELECT 1 FROM MENTIONS WHERE CODE = 'REGISTRE');

INSERT INTO MENTIONS (CODE, GROUPE, ORDRE, OBJET, TEXTE, CODE_NOTE, INCLURE, QUAND, SYSTEME)
  SELECT 'PENALITES', 'OBLIGATOIRE', 3, 'Pénalités de retard',
         'En cas de retard de paiement, une pénalité égale à trois fois le taux d''intérêt légal est exigible.',
         'PMD', TRUE, 'TOUJOURS', TRUE
    FROM RDB$DATABASE WHERE NOT EXISTS (SELECT 1 FROM MENTIONS WHERE CODE = 'PENALITES');

INSERT INTO MENTIONS (CODE, GROUPE, ORDRE, OBJET, TEXTE, CODE_NOTE, INCLURE, QUAND, SYSTEME)
  SELECT 'INDEMNITE', 'OBLIGATOIRE', 4, 'Indemnité forfaitaire de recouvrement',
         'Indemnité forfaitaire pour frais de recouvrement due en cas de retard de paiement : 40 €.',
         'PMT', TRUE, 'TOUJOURS', TRUE
    FROM RDB$DATABASE WHERE NOT EXISTS (SELECT 1 FROM MENTIONS WHERE CODE = 'INDEMNITE');

INSERT INTO MENTIONS (CODE, GROUPE, ORDRE, OBJET, TEXTE, CODE_NOTE, INCLURE, QUAND, SYSTEME)
  SELECT 'ESCOMPTE', 'OBLIGATOIRE', 5, 'Escompte', 'Pas d''escompte pour paiement anticipé.',
         'AAB', TRUE, 'TOUJOURS', TRUE
    FROM RDB$DATABASE WHERE NOT EXISTS (SELECT 1 FROM MENTIONS WHERE CODE = 'ESCOMPTE');

INSERT INTO MENTIONS (CODE, GROUPE, ORDRE, OBJET, TEXTE, CODE_NOTE, INCLURE, QUAND, SYSTEME)
  SELECT 'AUTOLIQUIDATION', 'PARTICULIERE', 1, 'Autoliquidation', 'Autoliquidation : la TVA est due par le preneur.',
         NULL, TRUE, 'AUTOLIQUIDATION', TRUE
    FROM RDB$DATABASE WHERE NOT EXISTS (SELECT 1 FROM MENTIONS WHERE CODE = 'AUTOLIQUIDATION');

INSERT INTO MENTIONS (CODE, GROUPE, ORDRE, OBJET, TEXTE, CODE_NOTE, INCLURE, QUAND, SYSTEME)
  SELECT 'FRANCHISE', 'PARTICULIERE', 2, 'Franchise en base de TVA', 'TVA non applicable, article 293 B du CGI.',
         NULL, TRUE, 'FRANCHISE', TRUE
    FROM RDB$DATABASE WHERE NOT EXISTS (SELECT 1 FROM MENTIONS WHERE CODE = 'FRANCHISE');

INSERT INTO MENTIONS (CODE, GROUPE, ORDRE, OBJET, TEXTE, CODE_NOTE, INCLURE, QUAND, SYSTEME)
  SELECT 'EXONERATION', 'EXONERATION', 1, 'Exonération de TVA', 'Exonération de TVA, article 262 ter I du CGI.',
         NULL, TRUE, 'EXONERATION', TRUE
    FROM RDB$DATABASE WHERE NOT EXISTS (SELECT 1 FROM MENTIONS WHERE CODE = 'EXONERATION');
