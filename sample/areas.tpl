; Area templates for the sample list. A template describes the lines of one
; area header; @ matches any character, # a digit, ~A captures the area name,
; ~C ends a line's match whatever follows.

[TEMPLATE Framed area]
É~C
º Area: ~A:17~C
È~C
[END]
