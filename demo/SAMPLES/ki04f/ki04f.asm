;ki04f demo program: counts RAM $80 up
	.ORG	$F000
START	LDX	#$FF
	TXS
	LDA	#$00
	STA	$80
LOOP	INC	$80
	JMP	LOOP
;the reset vector: the core starts at START after a reset
	.ORG	$FFFC
	.WORD	START
	.END
