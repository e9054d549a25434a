; Area templates for the sample list and for the headers boards commonly
; put above their file areas. A template is the lines of one area header
; between [TEMPLATE name] and [END], written in the list's code page (the
; frame characters below are code page 866/437 bytes). In a pattern line
; @ matches any character, # a digit, ~A captures the area name, ~Q an
; address, ~C ends a line's match whatever follows. A field takes the rest
; of the line unless given a width (~A:17); the column after a field that
; used its whole width is passed over. The first template that matches in
; a list's first 300 lines is the only one tried for the rest of that list,
; so the more specific templates come first.

; The sample list: a double frame with "Area: NAME" inside.
[TEMPLATE Framed area]
É~C
º Area: ~A:17~C
È~C
[END]

; A double-lined box with an area number and the name between single bars,
; as list generators of the List'Em kind draw it:
;   +=====+=====...====+=====+
;   | xxx | #  1 |   Name   | xxx |
;   +-----+-----+----...----+
[TEMPLATE Boxed numbered area]
ÉÍ~C
º @@@ ³ @@@@ ³~A:57~C
ÇÄ~C
[END]

; A single-lined box with "# : N" and "Area : NAME" (Febbs-style lists).
[TEMPLATE Boxed area with access level]
ÕÍ~C
³ @ :@@@@ ³ Area : ~A:37~C
ÃÄ~C
[END]

; A name centred between two double bars, under and over a single line
; (AvaiList with frames).
[TEMPLATE Barred area]
ÖÄ~C
º~A:76~C
ÓÄ~C
[END]

; A name on its own line between two lines of dashes (AvaiList plain).
[TEMPLATE Dashed area]
-----~C
   ~A
-----~C
[END]
